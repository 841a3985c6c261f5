#!/usr/bin/env bash
# Builds Korrimet with its tests and runs them all, then checks the formatting, the sanitizer
# builds and a short fuzzing run; the exit status is the tests'.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh --tests
(cd build && ctest --output-on-failure -j"$(nproc)")
tools/format_check.sh
tools/sanitizers.sh
tools/fuzz.sh 20
