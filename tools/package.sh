#!/usr/bin/env bash
# Builds the two Debian packages in the checkout's folder with CPack:
#   korrimet-cli_<version>_amd64.deb  the runner, its manual page and bash completion; no Qt
#   korrimet_<version>_amd64.deb      the window and korrimet-plot, their manual pages, the
#                                     desktop entry, icon and AppStream metadata
# Their libraries are found by dpkg-shlibdeps.
# Usage: tools/package.sh [--install | --check | --check-here]
#   --install     then installs both with apt-get
#   --check       then checks them: lintian reports no error in either, the desktop entry and
#                 the metadata validate; the runner's package alone installs on a minimal
#                 Debian 12 (debootstrap, as tools/fresh_debian.sh), brings no Qt library and
#                 runs a one-build test with the fake engine (build/tests/fake_engine, from
#                 tools/setup.sh --tests); then both install here, draw a run's charts with
#                 korrimet-plot and go again
#   --check-here  the same, but the runner's package alone is installed on this machine
#                 instead of a minimal one (faster; proves less)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
install_missing "${build_packages[@]}" dpkg-dev file
mode=${1:-}

# Debian's own compiler and linker flags, with every hardening feature.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DKORRIMET_PORTABLE=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package -j"$(nproc)" >/dev/null
rm -f korrimet_*.deb korrimet-cli_*.deb
(cd build-package && cpack >/dev/null)
mv build-package/korrimet_*.deb build-package/korrimet-cli_*.deb .
cli_deb=$(ls korrimet-cli_*.deb)
window_deb=$(ls korrimet_*.deb)
echo "packages: $cli_deb $window_deb"
fake=$PWD/build/tests/fake_engine

# The runner's package alone, installed by the command prefix "$@" (in_debian_root, or env
# for this machine) from the folder $work that holds it and the fake engine: it may bring no
# Qt library, and a one-build run must work while pictures are refused.
check_runner_alone() {
  local work=$1
  shift
  "$@" dpkg-query -W -f='${Package}\n' | sort >"$host_work/before.txt"
  "$@" apt-get install -y -qq "$work/$cli_deb" >/dev/null
  "$@" dpkg-query -W -f='${Package}\n' | sort >"$host_work/after.txt"
  echo "installed with it: $(comm -13 "$host_work/before.txt" "$host_work/after.txt" | xargs)"
  if comm -13 "$host_work/before.txt" "$host_work/after.txt" | grep -i -E 'qt|font|libgl|libx'; then
    echo "installing $cli_deb brought Qt, fonts or graphics" >&2
    exit 1
  fi
  if "$@" ldd /usr/bin/korrimet-cli | grep -i -E 'qt|libGL|libX11|libxcb'; then
    echo "/usr/bin/korrimet-cli loads Qt or graphics libraries" >&2
    exit 1
  fi
  "$@" /usr/bin/korrimet-cli --version
  local command="-c '--perf 1000 --sig 5'"
  "$@" sh -c "cd '$work' && /usr/bin/korrimet-cli -n 1 --no-warmup $command ./fake_engine"
  if "$@" sh -c "cd '$work' && /usr/bin/korrimet-cli -n 3 --chart c.png $command ./fake_engine" \
    2>"$host_work/refused.txt"; then
    echo "--chart was not refused without korrimet-plot" >&2
    exit 1
  fi
  grep "needs korrimet-plot (package korrimet)" "$host_work/refused.txt"
  "$@" apt-get remove -y -qq korrimet-cli >/dev/null
}

case $mode in
  --install)
    apt-get install -y -qq "./$cli_deb" "./$window_deb" >/dev/null
    ;;
  --check | --check-here)
    install_missing lintian desktop-file-utils appstream
    # Warnings are listed; an error fails.
    lintian --fail-on error --tag-display-limit 0 "$cli_deb" "$window_deb"
    desktop-file-validate packaging/dev.korrimet.Korrimet.desktop
    appstreamcli validate --no-net build-package/packaging/dev.korrimet.Korrimet.metainfo.xml
    recommends=$(dpkg-deb --field "$cli_deb" Recommends)
    if [[ $recommends != *bash-completion* ]]; then
      echo "$cli_deb does not recommend bash-completion: '$recommends'" >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    host_work=$(mktemp -d)
    trap 'rm -rf "$host_work"' EXIT
    if [[ $mode == --check ]]; then
      source tools/debian_root.sh
      make_debian_root
      trap 'rm -rf "$host_work"; remove_debian_root' EXIT
      mkdir "$root/check"
      cp "$cli_deb" "$fake" "$root/check/"
      in_debian_root apt-get update -qq
      check_runner_alone /check in_debian_root
      echo "runner's package alone on a minimal Debian 12: no Qt, one-build run works"
    else
      cp "$cli_deb" "$fake" "$host_work/"
      chmod 755 "$host_work"
      check_runner_alone "$host_work" env
      echo "runner's package alone on this machine: no Qt in its libraries, one-build run works"
    fi
    # Both packages: the window's needs the runner's, and korrimet-plot draws a saved run.
    apt-get install -y -qq "./$cli_deb" "./$window_deb" >/dev/null
    (cd "$host_work" && cp "$fake" . &&
      /usr/bin/korrimet-cli -n 3 --no-warmup --no-report --json run.json --chart run.svg \
        -c "--perf 1000,1010,990 --sig 5" ./fake_engine ./fake_engine &&
      /usr/bin/korrimet-plot run.json --chart run.png --image run.jpg)
    apt-get remove -y -qq korrimet korrimet-cli >/dev/null
    for program in korrimet korrimet-cli korrimet-plot; do
      if [[ -e /usr/bin/$program ]]; then
        echo "apt-get remove left /usr/bin/$program behind" >&2
        exit 1
      fi
    done
    echo "packages checked: lintian, desktop entry, metadata, Recommends, the runner alone, both, remove"
    ;;
esac
