#!/usr/bin/env bash
# Builds Korrimet and runs it: ./run.sh --cli ARGS runs the headless runner with ARGS.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh >&2
if [[ "${1:-}" == "--cli" ]]; then
  shift
  exec build/korrimet-cli "$@"
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  cat <<'TEXT'
There is no display to open the Korrimet window on.
  ./run.sh --cli ARGS     runs the headless runner (./run.sh --cli --help for its options)
  xvfb-run ./run.sh       opens the window on a virtual display
TEXT
  exit 0
fi
exec build/korrimet "$@"
