#!/bin/sh
# Makes the installed icon sizes from the one drawn icon, tarnel-kwols.png
# (64 x 64). Run by hand when that picture changes; the results are kept in
# the tree so that a build needs no image tools. Larger sizes repeat pixels,
# which keeps the drawing's hard edges; smaller ones are filtered down.
set -eu
cd "$(dirname "$0")"
for size in 128 256; do
    convert ../tarnel-kwols.png -filter point -resize "${size}x${size}" -strip "PNG32:tarnel-kwols-$size.png"
done
for size in 16 32 48; do
    convert ../tarnel-kwols.png -filter Lanczos -resize "${size}x${size}" -strip "PNG32:tarnel-kwols-$size.png"
done
