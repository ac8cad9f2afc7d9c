#!/bin/sh
# Installs the Debian packages that building (and, with "test", testing)
# the game needs, when they are missing. Needs root or sudo to install.
set -eu

packages="cmake g++ make pkg-config qt6-base-dev libsodium-dev libxkbcommon-dev libxcb1-dev libgl-dev libacl1-dev libattr1-dev"
if [ "${1:-}" = test ]; then
    packages="$packages libgtest-dev xvfb xauth xdotool x11-utils x11-xkb-utils imagemagick ftp iputils-ping minisign \
python3-pyftpdlib bsdutils clang libclang-rt-14-dev xclip desktop-file-utils openbox x11-xserver-utils \
acl attr btrfs-progs dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0"
fi

missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done
[ -z "$missing" ] && exit 0

echo "Installing missing Debian packages:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
