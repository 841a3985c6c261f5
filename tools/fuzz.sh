#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang in build-fuzz/ and runs each for
# SECONDS, or in the long mode until it has run RUNS inputs (default 10^7), starting from
# the committed seed corpus in tests/fuzz/corpus and, for the document reader, the golden
# run document and the merge fixtures. A finding fails and leaves its input in
# build-fuzz/findings; each target's log is build-fuzz/TARGET.log.
# Usage: tools/fuzz.sh SECONDS | tools/fuzz.sh --long [RUNS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
targets=(engine_output settings_file csv_cell run_document journal)
if [[ "${1:-}" == "--long" ]]; then
  limit=(-runs="${2:-10000000}")
  [[ $# -gt 2 ]] && targets=("${@:3}")
else
  limit=(-max_total_time="${1:?usage: tools/fuzz.sh SECONDS | tools/fuzz.sh --long [RUNS] [TARGET...]}")
fi
install_missing clang libclang-rt-14-dev

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKORRIMET_FUZZ=ON -DKORRIMET_WINDOW=OFF -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
  >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null

# Seeds beyond the committed corpus, and the longest input each target is given.
declare -A seeds=([run_document]="tests/golden/run.json tests/fixtures/merge/*.json")
declare -A max_len=([run_document]=16384 [journal]=16384)

mkdir -p build-fuzz/findings
status=0
for target in "${targets[@]}"; do
  corpus=$(mktemp -d)
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  # shellcheck disable=SC2086  # the seeds are globs
  [[ -n "${seeds[$target]:-}" ]] && cp ${seeds[$target]} "$corpus"/
  echo "fuzzing $target (${limit[*]})"
  start=$SECONDS
  if ! build-fuzz/tests/fuzz/"$target"_fuzz "${limit[@]}" -max_len="${max_len[$target]:-4096}" \
      -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build-fuzz/findings/"$target"- "$corpus" \
      >build-fuzz/"$target".log 2>&1; then
    tail -40 build-fuzz/"$target".log
    status=1
  else
    runs=$(grep -oE '^#[0-9]+' build-fuzz/"$target".log | tail -1 | tr -d '#')
    elapsed=$((SECONDS - start))
    echo "$target: $runs executions in $elapsed s ($((runs / (elapsed > 0 ? elapsed : 1))) a second)"
  fi
  rm -rf "$corpus"
done
exit $status
