#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang in build-fuzz/ and runs each for
# SECONDS, starting from the committed seed corpus in tests/fuzz/corpus. A finding fails
# and leaves its input in build-fuzz/findings.
# Usage: tools/fuzz.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
seconds=${1:?usage: tools/fuzz.sh SECONDS}
install_missing clang libclang-rt-14-dev

targets=(engine_output settings_file csv_cell)
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKORRIMET_FUZZ=ON -DKORRIMET_WINDOW=OFF -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
  >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null

mkdir -p build-fuzz/findings
status=0
for target in "${targets[@]}"; do
  corpus=$(mktemp -d)
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  echo "fuzzing $target for $seconds s"
  if ! build-fuzz/tests/fuzz/"$target"_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix=build-fuzz/findings/"$target"- "$corpus" \
      >build-fuzz/"$target".log 2>&1; then
    tail -40 build-fuzz/"$target".log
    status=1
  else
    grep -E '^Done|#[0-9]+.*DONE' build-fuzz/"$target".log | tail -1 || true
  fi
  rm -rf "$corpus"
done
exit $status
