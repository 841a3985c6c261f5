#!/usr/bin/env bash
# Runs each fuzz target with libFuzzer for SECONDS, starting from the committed seed corpus
# in tests/fuzz/corpus. A finding fails and leaves its input in build-fuzz/findings.
# Usage: tools/fuzz.sh SECONDS     (needs clang and libclang-rt-14-dev)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: tools/fuzz.sh SECONDS}
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

declare -A sources=(
  [engine_output]="run/engine_output.cpp"
  [settings_file]="app/settings_file.cpp app/ini_file.cpp run/text.cpp"
  [csv_cell]="report/csv_export.cpp run/results_table.cpp run/number_format.cpp run/text.cpp"
)
mkdir -p build-fuzz/findings
status=0
for target in engine_output settings_file csv_cell; do
  binary=build-fuzz/${target}_fuzz
  # shellcheck disable=SC2086
  clang++ -std=c++20 -O1 -g -I. -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=all tests/fuzz/${target}_fuzz.cpp ${sources[$target]} -o "$binary"
  corpus=$(mktemp -d)
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  echo "fuzzing $target for $seconds s"
  if ! "$binary" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/findings/"$target"- "$corpus" >build-fuzz/"$target".log 2>&1; then
    tail -40 build-fuzz/"$target".log
    status=1
  else
    grep -E '^Done|#[0-9]+.*DONE' build-fuzz/"$target".log | tail -1 || true
  fi
  rm -rf "$corpus"
done
exit $status
