#!/usr/bin/env bash
# Fails when a C++ source is not formatted with the project's .clang-format, and lists them.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
install_missing clang-format git
unformatted=()
while IFS= read -r file; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files '*.cpp' '*.h')
((${#unformatted[@]} == 0)) && exit 0
printf '%s\n' "${unformatted[@]}"
echo "Not formatted with .clang-format: clang-format -i the files above" >&2
exit 1
