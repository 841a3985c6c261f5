#!/usr/bin/env bash
# The runner's own cost per engine run: korrimet-cli running N runs of a trivial fake
# engine against a plain shell loop running the same N commands, side by side, REPEATS
# times alternating; prints the medians and their ratio.
# Usage: tools/bench_overhead.sh [N] [REPEATS]   (needs ./test.sh to have built the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-500}
repeats=${2:-5}
engine=$PWD/build/tests/fake_engine
cli=$PWD/build/korrimet-cli
[[ -x $engine && -x $cli ]] || { echo "build the tests first: ./test.sh" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
args="--perf 1000000 --sig 5000000"

now() { date +%s.%N; }
loop() {
  for ((i = 0; i < n; i++)); do
    /bin/sh -c "'$engine' $args" >/dev/null 2>&1
  done
}

runner=() shell=()
for ((r = 0; r < repeats; r++)); do
  t0=$(now); "$cli" -n "$n" --no-warmup -c "$args" "$engine" >/dev/null 2>&1; t1=$(now)
  loop; t2=$(now)
  runner+=("$(awk "BEGIN {print $t1 - $t0}")")
  shell+=("$(awk "BEGIN {print $t2 - $t1}")")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mr=$(median "${runner[@]}")
ms=$(median "${shell[@]}")
awk -v n="$n" -v r="$repeats" -v a="$mr" -v b="$ms" 'BEGIN {
  printf "runs: %d x %d repeats\n", n, r
  printf "korrimet-cli: %.3f s (%.3f ms per run)\n", a, a * 1000 / n
  printf "shell loop:   %.3f s (%.3f ms per run)\n", b, b * 1000 / n
  printf "ratio:        %.3f\n", a / b
}'
