#!/usr/bin/env bash
# Korrimet's benchmark harness: prints figures, asserts nothing. Each comparison is measured
# side by side in one run, alternating, with medians over REPEATS.
# Usage: tools/bench/run.sh [N] [REPEATS] [SECTIONS]
#   N: runs of the trivial engine, default 300; SECTIONS: e.g. "0 1" (the runner's own
#   costs), default all
set -euo pipefail
cd "$(dirname "$0")/../.."
n=${1:-300}
repeats=${2:-5}
sections=${3:-0 1 2 3 4 5 6 7 8}
want() { [[ " $sections " == *" $1 "* ]]; }

source tools/packages.sh
install_missing hyperfine stockfish
tools/setup.sh --tests >/dev/null
cmake -S . -B build -DKORRIMET_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)" >/dev/null

root=$PWD
cli=$root/build/korrimet-cli
watch=$root/build/proc_watch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for b in $(seq 1 11); do cp "$root/build/tests/fake_engine" "$work/engine$b"; done
engine=$work/engine1
args="--perf 1000000 --sig 5000000"

now() { date +%s.%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
calc() { awk "BEGIN {printf \"%.3f\", $1}"; }
# The median of the values and a distribution-free interval of at least 95 % for it: the
# order statistics k and n + 1 - k, k the largest with P(Binomial(n, 1/2) < k) <= 2.5 %.
# Prints the median, the two ends and the interval's exact coverage in per cent.
median_interval() {
  printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {
    n = NR; p = 0.5 ^ n; below = 0; k = 0
    while (below + p <= 0.025) { below += p; k++; p *= (n - k + 1) / k }
    m = n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    if (k == 0) { print m, "-", "-", 0; exit }
    printf "%.3f %.3f %.3f %.1f\n", m, a[k], a[n + 1 - k], 100 * (1 - 2 * below)
  }'
}

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo

if want 0; then
echo "0. Start-up: korrimet-cli --version against /bin/true, median of 100 alternating runs"
read -r true_ms cli_ms ratio < <("$root/build/startup_bench" 100 /bin/true -- "$cli" --version)
echo "   /bin/true $true_ms ms, korrimet-cli --version $cli_ms ms: ratio $ratio"
echo
fi

if want 1; then
pairs=$((repeats > 40 ? repeats : 40))
echo "1. Per-run cost: $n runs of a trivial engine, $pairs alternating pairs, median ratio and its 95 % interval"
# The dash loop starts each engine through /bin/sh -c with the quoted path, the shell
# waiting for it: the goal's yardstick. The runner puts exec before a command line of plain
# words, so the same loop with exec is what it does at the least.
dash_loop='i=0; while [ $i -lt "$1" ]; do /bin/sh -c "$2" >/dev/null 2>&1; i=$((i + 1)); done'
# The same loop reading each engine's output through a pipe, as the runner must: what that
# costs is no cost of the runner's own.
capture_loop='i=0; while [ $i -lt "$1" ]; do out=$(/bin/sh -c "$2" 2>&1); i=$((i + 1)); done'
runner_run() { "$cli" -n "$n" --no-warmup --no-report -c "$args" "$@" "$engine" >/dev/null 2>&1; }
dash_run() { dash -c "$dash_loop" dash_loop "$n" "'$engine' $args"; }
exec_run() { dash -c "$dash_loop" dash_loop "$n" "exec '$engine' $args"; }
capture_run() { dash -c "$capture_loop" capture_loop "$n" "'$engine' $args"; }
timed() { local t0; t0=$(now); "$@"; calc "$(now) - $t0"; }
to_dash=() to_exec=() to_capture=() to_hyper=() to_bare=() runner=()
for ((r = 0; r < pairs; r++)); do
  # Each pair in turn begins with the other, so that a drift of the machine favours neither.
  if ((r % 2 == 0)); then tr=$(timed runner_run); td=$(timed dash_run)
  else td=$(timed dash_run); tr=$(timed runner_run); fi
  t0=$(now)
  hyperfine --runs "$n" --warmup 0 --style none --output pipe "'$engine' $args" >/dev/null 2>&1
  th=$(calc "$(now) - $t0")
  tn=$(timed runner_run --no-journal)
  tc=$(timed capture_run)
  te=$(timed exec_run)
  runner+=("$tr") to_dash+=("$(calc "$tr / $td")") to_hyper+=("$(calc "$tr / $th")")
  to_capture+=("$(calc "$tr / $tc")") to_exec+=("$(calc "$tr / $te")")
  to_bare+=("$(calc "$tr / $tn")")
done
read -r dm dl dh dc < <(median_interval "${to_dash[@]}")
read -r cm cl ch _ < <(median_interval "${to_capture[@]}")
read -r em el eh _ < <(median_interval "${to_exec[@]}")
read -r hm hl hh _ < <(median_interval "${to_hyper[@]}")
echo "   korrimet-cli $(median "${runner[@]}") s a pair's run (load average $(cut -d' ' -f1-3 /proc/loadavg))"
echo "   korrimet-cli / dash loop = $dm, 95 % interval $dl .. $dh (distribution-free, $dc %)"
echo "   korrimet-cli / dash loop reading the output = $cm, 95 % interval $cl .. $ch"
echo "   korrimet-cli / dash loop with exec = $em, 95 % interval $el .. $eh"
echo "   korrimet-cli / hyperfine = $hm, 95 % interval $hl .. $hh"
read -r jm jl jh _ < <(median_interval "${to_bare[@]}")
echo "   korrimet-cli / korrimet-cli --no-journal = $jm, 95 % interval $jl .. $jh (the journal's cost)"
echo

fi
if want 2; then
echo "2. Fidelity: stockfish bench 16 1 10 default depth, runner against direct, alternating, median"
bench="bench 16 1 10 default depth"
direct=() measured=()
pairs=$((repeats > 11 ? repeats : 11))  # stockfish's own spread needs more samples
for ((r = 0; r < pairs; r++)); do
  direct+=("$(/usr/games/stockfish $bench 2>&1 >/dev/null | awk -F: '/Nodes\/second/ {print $2+0}')")
  "$cli" -n 1 --no-warmup --no-report --json run.json -c "$bench" /usr/games/stockfish >/dev/null 2>&1
  measured+=("$(grep -o '"average": [0-9.]*' run.json | head -1 | awk '{print $2}')")
done
md=$(median "${direct[@]}") mm=$(median "${measured[@]}")
echo "   direct $md nps, through korrimet-cli $mm nps: $(calc "($mm / $md - 1) * 100") %"
"$watch" "$cli" -n 10 --no-warmup --no-report -c "$bench" /usr/games/stockfish /usr/games/stockfish \
  >/dev/null 2>watch.txt || true
read -r wall cpu peak < <(tail -1 watch.txt)
echo "   korrimet-cli's own CPU per engine run: $(calc "$cpu / 20 * 1000") ms (of $(calc "$wall / 20 * 1000") ms a run)"
read -r wall cpu peak runs < <("$root/build/window_bench" 10 "$bench" /usr/games/stockfish \
  /usr/games/stockfish 2>/dev/null)
echo "   window's interface thread CPU per engine run: $(calc "$cpu / $runs * 1000") ms (offscreen)"
echo

fi
if want 3; then
echo "3. Peak memory during an 11-build run (20 tests each)"
"$watch" "$cli" -n 20 --no-warmup --no-report -c "$args" "$work"/engine{1..11} >/dev/null 2>watch.txt
read -r wall cpu peak < <(tail -1 watch.txt)
echo "   korrimet-cli: $peak KiB"
read -r wall cpu peak runs < <("$root/build/window_bench" 20 "$args" "$work"/engine{1..11} 2>/dev/null)
echo "   window (offscreen): $peak KiB"
echo

fi
if want 4; then
echo "4. Statistics and report"
"$root/build/report_bench" | sed 's/^/   /'
echo

fi
if want 5; then
echo "5. Time to verdict, Welch against paired by round (both two-sided at 99 %)"
drift="--sig 5000000 --drift-pct 3 --noise-pct 0.3"
printf '#!/bin/sh\nexec %s --state %s/da.state %s --perf 1000000 --seed 1 "$@"\n' \
  "$root/build/tests/fake_engine" "$work" "$drift" >drift_a
printf '#!/bin/sh\nexec %s --state %s/db.state %s --perf 1005000 --seed 2 "$@"\n' \
  "$root/build/tests/fake_engine" "$work" "$drift" >drift_b
chmod +x drift_a drift_b
"$cli" -n 300 --no-warmup --no-report --json drift.json ./drift_a ./drift_b >/dev/null 2>&1 || true
read -r wr pr wh ph < <("$root/build/verdict_bench" drift.json 0.5)
echo "   drift fixture (3 % shared drift, 0.3 % own noise, +0.5 %): rounds to +-0.5 %:"
echo "     Welch $wr, paired $pr (0: not within 300 rounds)"
sf="bench 16 1 8 default depth"
"$cli" -n 20 --no-warmup --no-report --json sf_seq.json -c "$sf" /usr/games/stockfish \
  /usr/games/stockfish >/dev/null 2>&1 || true
"$cli" -n 20 --no-warmup --no-report --concurrent --json sf_con.json -c "$sf" /usr/games/stockfish \
  /usr/games/stockfish >/dev/null 2>&1 || true
read -r _ _ swh sph < <("$root/build/verdict_bench" sf_seq.json 0.5)
read -r _ _ cwh cph < <("$root/build/verdict_bench" sf_con.json 0.5)
echo "   stockfish against itself, $sf, 20 rounds: half-width of the interval"
echo "     Welch $swh %, paired $sph %, concurrent + paired $cph % (concurrent Welch $cwh %)"
fi

if want 6; then
echo "6. The window against the runner: 11 builds x $n tests of a trivial engine, median of $repeats"
win=() alone=()
for ((r = 0; r < repeats; r++)); do
  t0=$(now); "$cli" -n "$n" --no-warmup --no-report -c "$args" "$work"/engine{1..11} >/dev/null 2>&1
  t1=$(now)
  read -r wall _ < <("$root/build/window_bench" "$n" "$args" "$work"/engine{1..11} 2>/dev/null)
  alone+=("$(calc "$t1 - $t0")") win+=("$wall")
done
mc=$(median "${alone[@]}") mw=$(median "${win[@]}")
echo "   korrimet-cli $mc s, window (offscreen) $mw s: window / runner = $(calc "$mw / $mc")"
fi

if want 7; then
echo "7. merge: how often each answer holds its own truth, by simulation (95 % asked)"
"$root/build/merge_bench" 20000 | sed 's/^/   /'
fi

if want 8; then
echo "8. The verdict by simulation: coverage, a verdict watched, --until-clear (2000 runs a figure)"
"$root/build/verdict_sim" 2000 2>/dev/null | sed 's/^/   /'
fi
