#!/usr/bin/env bash
# Installs what the build needs and is missing, then configures and builds in build/.
# Usage: tools/setup.sh [--tests]   (--tests: also what the tests need, and the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

packages=("${build_packages[@]}")
with_tests=OFF
if [[ "${1:-}" == "--tests" ]]; then
  with_tests=ON
  packages+=(libgtest-dev libboost-math-dev stockfish fairy-stockfish ethereal-chess imagemagick
    clang libclang-rt-14-dev clang-format groff-base locales)
fi
install_missing "${packages[@]}"
# The Slurm tests start a one-node cluster of their own (tools/slurm_cluster.sh).
if [[ "$with_tests" == ON ]]; then install_without_starting slurm-wlm munge; fi
# The locale tests write numbers the German way, so they need that locale.
if [[ "$with_tests" == ON ]] && ! locale -a | grep -qix 'de_DE\.utf-\?8'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$with_tests" >/dev/null
cmake --build build -j"$(nproc)"
