#!/usr/bin/env bash
# Builds the core and its tests (everything but the window) with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them, then the worker and hand-off tests, the journal
# (whose flushes run on a thread of their own) and the window's presenter driving the worker,
# with ThreadSanitizer. Any finding fails. Expects tools/setup.sh --tests to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

configure() {  # DIR FLAGS
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DKORRIMET_WINDOW=OFF \
    -DCMAKE_CXX_FLAGS="-O1 -g -fno-omit-frame-pointer $2" >/dev/null
}

configure build-asan "-fsanitize=address,undefined -fno-sanitize-recover=all"
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j"$jobs")

configure build-tsan "-fsanitize=thread"
cmake --build build-tsan -j"$jobs" --target run_tests window_tests journal_tests
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --output-on-failure -j"$jobs" -R 'Worker|HandOff|Warmup|Measurement|PresenterTest|Journal')
