#!/bin/sh
# Builds Tarnel Kwols with its tests into build/ and runs them all: unit and
# widget tests on Qt's offscreen platform, and the real program under Xvfb;
# then all of them again built with the sanitizers, in build-asan/; then a
# short fuzz run. Every stage runs even when an earlier one failed; the
# script fails at the end, naming the stages that failed.
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh test

failed=""
# Runs a stage's command; a failure is remembered under the stage's name.
stage() {
    name=$1; shift
    echo "==== $name"
    if ! "$@"; then
        echo "==== $name: FAILED" >&2
        failed="$failed${failed:+, }$name"
    fi
}

plain_tests() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null &&
        cmake --build build --parallel "$(nproc)" &&
        (cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@")
}

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a folder of their own. Any report ends the program that made it, so its
# test fails; leaks count too, but for the toolkit's own in tests/lsan.supp.
sanitizer_tests() {
    CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DTK_SANITIZE=ON -DBUILD_TESTING=ON >/dev/null &&
        cmake --build build-asan --parallel "$(nproc)" &&
        (export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
            export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
            export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
            cd build-asan && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@")
}

# A short run of the game-file fuzzer, when clang is there (longer runs by
# hand: sh fuzz/run.sh 600).
fuzz_run() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK_BUILD_FUZZERS=ON \
        -DBUILD_TESTING=OFF >/dev/null &&
        cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_load_game_file &&
        sh fuzz/run.sh 30 build-fuzz
}

stage "plain build's tests" plain_tests "$@"
stage "sanitizer build's tests" sanitizer_tests "$@"
if command -v clang++ >/dev/null 2>&1; then
    stage "fuzz run" fuzz_run
fi

if [ -n "$failed" ]; then
    echo "FAILED: $failed" >&2
    exit 1
fi
echo "All stages passed."
