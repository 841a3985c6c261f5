#!/usr/bin/env bash
# The Windows window end to end, under Wine on a virtual X display: korrimet.exe starts
# with a settings file beside it that lists two fake engines (.cmd), a run is started from
# the keyboard, the measurement options are set through Ctrl+O once BuildScores.CSV is
# there, the window is closed, and the CSV's rows and the rewritten settings file are
# checked.
# Usage: window_smoke_win32.sh BUILD_DIR   (WINEPREFIX, WINEPATH and WINEDEBUG as set by
# tools/windows.sh)
set -euo pipefail
build=$(realpath "$1")
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
dir=$(mktemp -d /tmp/korrimet-smoke-XXXXXX)
trap 'rm -rf "$dir"' EXIT

cp "$build/korrimet.exe" "$build/tests/fake_engine.exe" "$dir/"
winpath() { echo "Z:${1//\//\\}"; }
for name in first second; do
  printf '@"%s" --perf 1500000,1510000,1490000 --sig 4200000 --state "%s" %%*\r\n' \
    "$(winpath "$dir/fake_engine.exe")" "$(winpath "$dir/$name.state")" >"$dir/$name.cmd"
done
printf '[Options]\r\nCommandLine=bench\r\nTestsPerBuild=3\r\nWarmupCPU=1\r\nConfidenceDefault=1\r\nEngine1=%s\r\nEngine2=%s\r\n' \
  "$(winpath "$dir/first.cmd")" "$(winpath "$dir/second.cmd")" >"$dir/korrimet.ini"

# The tests before ran the prefix without a display, and its desktop lives as long as its
# server: a window started while it lives finds no display driver and never shows. So the
# window starts on a server of its own, once the last one has ended (or been ended).
timeout 120 "$wineserver" -w || "$wineserver" -k || true

# In the window's tab order, "Begin Tests" comes after seven controls: the focus starts on
# the performance token's edit.
cat >"$dir/drive.sh" <<'DRIVE'
set -euo pipefail
cd "$1"
fail() {
  echo "window_smoke: $*; windows: $(xdotool search --name . getwindowname %@ 2>/dev/null |
    paste -sd'|'); Wine said:" >&2
  grep -v '^X connection' wine.log | tail -20 >&2
  exit 1
}
WINEDEBUG=err+all,fixme-all "$2" korrimet.exe >wine.log 2>&1 &
program=$!
window=$(timeout 120 xdotool search --sync --name '^Korrimet Version' | head -1) ||
  fail "the window did not show within 120 s"
sleep 2
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --delay 100 Tab Tab Tab Tab Tab Tab Tab space
for _ in $(seq 600); do [[ -s BuildScores.CSV ]] && break; sleep 0.2; done
[[ -s BuildScores.CSV ]] || fail "the run started from the keyboard wrote no BuildScores.CSV in 120 s"
sleep 1
xdotool key ctrl+o
timeout 30 xdotool search --sync --name '^Measurement Options$' >/dev/null ||
  fail "Ctrl+O showed no measurement options within 30 s"
sleep 1
xdotool type --delay 100 '0'
xdotool key Return
for _ in $(seq 50); do xdotool search --name '^Measurement Options$' >/dev/null || break; sleep 0.2; done
xdotool key --window "$window" alt+F4 2>/dev/null || true
for _ in $(seq 150); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
kill -0 "$program" 2>/dev/null && fail "the window did not close"
wait "$program"
DRIVE
xvfb-run -a -s '-screen 0 1024x768x24' bash "$dir/drive.sh" "$dir" "$wine"

fail() { echo "window_smoke: $*" >&2; exit 1; }
[[ -s "$dir/BuildScores.CSV" ]] || fail "no BuildScores.CSV"
rows=$(tr -d '\r' <"$dir/BuildScores.CSV" | tail -n +2)
[[ $(grep -c . <<<"$rows") == 2 ]] || fail "BuildScores.CSV has not two rows: $rows"
grep -q '^"\?1"\?,.*first.cmd' <<<"$rows" || fail "row 1 is not the first engine: $rows"
grep -q '^"\?2"\?,.*second.cmd' <<<"$rows" || fail "row 2 is not the second engine: $rows"
ini=$(tr -d '\r' <"$dir/korrimet.ini")
for line in 'TestsPerBuild=3' 'WarmupCPU=1' 'Engine11=' 'CPUs=0' "Engine2=$(winpath "$dir/second.cmd")"; do
  grep -qxF "$line" <<<"$ini" || fail "korrimet.ini lacks $line: $ini"
done
echo "window_smoke: a run of two engines and the measurement options from the keyboard, its CSV and its settings: passed" >&2
