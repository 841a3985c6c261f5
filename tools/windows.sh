#!/usr/bin/env bash
# Cross-builds Korrimet for 64-bit Windows with mingw-w64 in build-windows/: the window
# (korrimet.exe, the system's own controls) and the headless runner, with the core tests and
# the fake engine as Windows programs. Runs the tests under Wine in a fresh prefix in a
# temporary folder, without a display, and then the window's smoke test on a virtual X
# display.
# Usage: tools/windows.sh [--zip]
#   --zip  also makes korrimet-VERSION-win64.zip: both programs and the runtime DLLs they
#          need, and proves under Wine that the runner runs from the unpacked folder alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
install_missing cmake g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 googletest \
  libcli11-dev nlohmann-json3-dev libboost-math-dev zip unzip xvfb xauth xdotool

triple=x86_64-w64-mingw32
cxx=$triple-g++-posix
wine=/usr/lib/wine/wine64
windows_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows  # Wine's, named in lower case
build=build-windows
started=$SECONDS

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
  >/dev/null
cmake --build "$build" -j"$(nproc)"

prefix=$(mktemp -d /tmp/korrimet-wine-XXXXXX)
cleanup() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
# No display, no offer to install Mono or Gecko, and no debugger: Wine starts winedbg for a
# crashing engine, and winedbg keeps the engine's output pipe open, so the runner waited
# for its end for ever.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winedbg.exe=d' DISPLAY=
unset WAYLAND_DISPLAY
"$wine" wineboot --init >/dev/null 2>&1

# The DLLs that file imports (objdump -p), and theirs, that the compiler brings: the C++
# library, libgcc's and winpthread. Every other one must be a DLL of Windows itself.
runtime_dlls() {
  local queue=("$1") file dll path
  declare -A seen=()
  while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
      [[ -n "${seen[$dll]:-}" ]] && continue
      seen[$dll]=1
      path=$("$cxx" -print-file-name="$dll")
      if [[ "$path" == /* ]]; then
        realpath "$path"
        queue+=("$path")
      elif [[ ! -e "$windows_dlls/${dll,,}" ]]; then
        echo "windows.sh: $1 needs $dll, which neither the compiler nor Windows brings" >&2
        return 1
      fi
    done < <($triple-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done
}

dll_path=$(runtime_dlls "$build/korrimet.exe" | xargs -n1 dirname | sort -u |
  sed 's|^|Z:|; s|/|\\|g' | paste -sd';')
echo "windows.sh: running the tests under $("$wine" --version)" >&2
# Wine now and then fails to start a process that starts at once on the next try (once in
# CI, cmd.exe answered 9009 for the fake engine; on a loaded machine here, CreateProcess gave
# "Internal error" for one engine of ten). A program's tests that fail on three tries fail
# the step.
(cd "$build" && WINEPATH="$dll_path" ctest --output-on-failure -j"$(nproc)" --repeat until-pass:3)
WINEPATH="$dll_path" tests/win32/window_smoke_win32.sh "$build"

if [[ "${1:-}" == "--zip" ]]; then
  version=$(sed -n 's/^project(korrimet VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  name=korrimet-$version-win64
  rm -rf "${build:?}/$name" "$build/$name.zip"
  mkdir "$build/$name"
  for program in korrimet korrimet-cli; do
    $triple-strip -o "$build/$name/$program.exe" "$build/$program.exe"
    runtime_dlls "$build/$program.exe"
  done | sort -u | while read -r dll; do
    # Debian's runtime DLLs carry their debugging symbols: 23 MB of the C++ library's 24.
    $triple-strip --strip-unneeded -o "$build/$name/$(basename "$dll")" "$dll"
  done
  (cd "$build" && zip -qr "$name.zip" "$name")
  unpacked=$(mktemp -d /tmp/korrimet-zip-XXXXXX)
  unzip -q "$build/$name.zip" -d "$unpacked"
  "$wine" "$unpacked/$name/korrimet-cli.exe" --version | tr -d '\r' | grep -qx "korrimet-cli $version"
  rm -rf "$unpacked"
  echo "windows.sh: $build/$name.zip: $(unzip -Z1 "$build/$name.zip" | grep -v '/$' | xargs -n1 basename | paste -sd' ')" >&2
fi
echo "windows.sh: done in $((SECONDS - started)) s" >&2
