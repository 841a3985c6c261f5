#!/usr/bin/env bash
# Builds korrimet_<version>_amd64.deb in the checkout's folder with CPack: both programs
# in /usr/bin, their libraries found by dpkg-shlibdeps, the manual pages, bash completion,
# the desktop entry, icon and AppStream metadata, the copyright and changelog.
# Usage: tools/package.sh [--install | --check]
#   --install  then installs it with apt-get
#   --check    then checks it: lintian reports no error, the desktop entry and the
#              metadata validate, and it installs, runs a one-build test with the fake
#              engine (build/tests/fake_engine, from tools/setup.sh --tests) and goes again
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
rm -f korrimet_*.deb
(cd build-package && cpack >/dev/null)
mv build-package/korrimet_*.deb .
deb=$(ls korrimet_*.deb)
echo "package: $deb"

case $mode in
  --install)
    apt-get install -y -qq "./$deb" >/dev/null
    ;;
  --check)
    install_missing lintian desktop-file-utils appstream
    # Warnings are listed; an error fails.
    lintian --fail-on error --tag-display-limit 0 "$deb"
    desktop-file-validate app/dev.korrimet.Korrimet.desktop
    appstreamcli validate --no-net build-package/packaging/dev.korrimet.Korrimet.metainfo.xml
    recommends=$(dpkg-deb --field "$deb" Recommends)
    if [[ $recommends != *bash-completion* ]]; then
      echo "the package does not recommend bash-completion: '$recommends'" >&2
      exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    /usr/bin/korrimet-cli --version
    fake=$PWD/build/tests/fake_engine
    (cd "$work" && /usr/bin/korrimet-cli -n 1 --no-warmup -c "--perf 1000 --sig 5" "$fake")
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq korrimet >/dev/null
    if [[ -e /usr/bin/korrimet-cli ]]; then
      echo "apt-get remove left /usr/bin/korrimet-cli behind" >&2
      exit 1
    fi
    echo "package checked: lintian, desktop entry, metadata, Recommends, install, run, remove"
    ;;
esac
