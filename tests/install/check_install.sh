#!/bin/sh
# Installs the build into a scratch DESTDIR and checks what a desktop needs:
# the program, a valid desktop entry, and its Icon= in every hicolor size,
# each picture as large as its folder says.
#   check_install.sh BUILD_FOLDER
set -u
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install failed"
root="$dest/usr"

[ -x "$root/bin/tarnel-kwols" ] || fail "no program at bin/tarnel-kwols"
set -- "$root"/share/applications/*.desktop
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one desktop entry, found: $*"
entry=$1
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"

icon=$(sed -n 's/^Icon=//p' "$entry")
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -n "$icon" ] || fail "the entry names no icon"
[ -x "$root/bin/$exec_name" ] || fail "Exec=$exec_name is not the installed program"
case $icon in */*) fail "Icon= is a path, not a theme name: $icon" ;; esac

for size in 16 32 48 64 128 256; do
    file="$root/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$file" ] || fail "no icon $icon at ${size}x${size}"
    got=$(identify -format '%wx%h' "$file") || fail "$file is no picture"
    [ "$got" = "${size}x${size}" ] || fail "$file is $got"
done
echo "installed: program, $(basename "$entry") (valid), icon $icon in 6 sizes"
