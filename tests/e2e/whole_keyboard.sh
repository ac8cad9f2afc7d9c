#!/bin/sh
# Every key of the keyboard whose layout with_layout.sh gave the X server
# (the argument) has one code of its own, whatever is held.
set -eu
"${WHOLE_KEYBOARD:?the path of the whole_keyboard program}"
echo "the $1 keyboard: one code per key"
