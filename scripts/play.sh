#!/bin/sh
# Builds Tarnel Kwols into build/ and starts it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target tarnel-kwols
exec ./build/tarnel-kwols
