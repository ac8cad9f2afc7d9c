#!/bin/sh
# Runs a real-window test in an X server whose keyboard has this layout
# (ru, de, ...): with_layout.sh LAYOUT SCRIPT.
# Debian 12's Xvfb keeps its start-up keymap whatever setxkbmap asks, so
# the server starts with the layout in place of the US one it loads.
set -eu
layout=$1 script=$2
xkb=$(mktemp -d)
trap 'rm -rf "$xkb"' EXIT
cp -r /usr/share/X11/xkb/. "$xkb"
cp "/usr/share/X11/xkb/symbols/$layout" "$xkb/symbols/us"
xvfb-run -a -s "-screen 0 1280x1024x24 -xkbdir $xkb" sh "$script" "$layout"
