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
cd ..

# A short run of the game-file fuzzer, when clang is there (longer runs by
# hand: sh fuzz/run.sh 600).
if command -v clang++ >/dev/null 2>&1; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK_BUILD_FUZZERS=ON \
        -DBUILD_TESTING=OFF >/dev/null
    cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_load_game_file
    sh fuzz/run.sh 30 build-fuzz
fi
