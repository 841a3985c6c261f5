#!/usr/bin/env bash
# Builds Korrimet with its tests and runs them all, then checks the formatting, the Windows
# build of the runner with its tests under Wine, the sanitizer builds, a short fuzzing run
# and the Debian package; the exit status is the tests'. With CI set, all of it runs once
# inside a fresh Debian 12 (tools/fresh_debian.sh), which proves the set-up as well.
set -euo pipefail
cd "$(dirname "$0")"
if [[ -n "${CI:-}" && -z "${KORRIMET_FRESH:-}" ]]; then
  exec tools/fresh_debian.sh
fi
tools/setup.sh --tests
(cd build && ctest --output-on-failure -j"$(nproc)")
tools/format_check.sh
tools/windows.sh --zip
tools/sanitizers.sh
tools/fuzz.sh 20
tools/package.sh --check
