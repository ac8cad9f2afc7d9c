#!/bin/sh
# Builds Tarnel Kwols with its tests into build/ and runs them all: unit and
# widget tests on Qt's offscreen platform, and the real program under Xvfb.
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build --parallel "$(nproc)"
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
