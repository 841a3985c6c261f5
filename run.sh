#!/usr/bin/env bash
# Builds Korrimet and runs it: ./run.sh --cli ARGS runs the headless runner with ARGS.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh >&2
if [[ "${1:-}" == "--cli" ]]; then
  shift
  exec build/korrimet-cli "$@"
fi
# The window comes later; until then show what the runner can do.
exec build/korrimet-cli --help
