#!/bin/sh
# Runs a real-window test in an X server whose keyboard has this layout
# (ru, de, fr, us(dvorak), ...): with_layout.sh LAYOUT SCRIPT.
# Debian 12's Xvfb keeps its start-up keymap whatever setxkbmap asks, so
# the server starts with the layout in place of the US one it loads.
set -eu
layout=$1 script=$2
xkb=$(mktemp -d)
trap 'rm -rf "$xkb"' EXIT
cp -r /usr/share/X11/xkb/. "$xkb"
case $layout in
*"("*")")
    # A variant: the US symbols become that section of the layout's file.
    name=${layout%%(*} variant=${layout#*(}
    cp "/usr/share/X11/xkb/symbols/$name" "$xkb/symbols/tk_layout"
    printf 'default partial alphanumeric_keys\nxkb_symbols "basic" {\n    include "tk_layout(%s"\n};\n' \
        "$variant" >"$xkb/symbols/us"
    ;;
*) cp "/usr/share/X11/xkb/symbols/$layout" "$xkb/symbols/us" ;;
esac
xvfb-run -a -s "-screen 0 1280x1024x24 -xkbdir $xkb" dbus-run-session -- sh "$script" "$layout"
