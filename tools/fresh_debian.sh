#!/usr/bin/env bash
# Proves the README's two set-up commands on a Debian 12 that has nothing installed by hand:
# makes a minimal system with debootstrap in a temporary folder, with the archive sources a
# Debian 12 install has, copies this checkout into it and runs ./run.sh --cli --version and
# ./test.sh there as root. Whatever the build or the tests take for granted fails here.
# Usage: tools/fresh_debian.sh        (as root)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
source tools/debian_root.sh
make_debian_root

mkdir "$root/korrimet"
tar --exclude=./build --exclude='./build-*' -cf - . | tar -xf - -C "$root/korrimet"
in_debian_root /bin/bash -c 'cd /korrimet && ./run.sh --cli --version && ./test.sh'
echo "fresh_debian: ./run.sh and ./test.sh passed on a fresh Debian 12" >&2
