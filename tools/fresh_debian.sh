#!/usr/bin/env bash
# Proves the README's two set-up commands on a Debian 12 that has nothing installed by hand:
# makes a minimal system with debootstrap in a temporary folder, with the archive sources a
# Debian 12 install has, copies this checkout into it and runs ./run.sh --cli --version and
# ./test.sh there as root. Whatever the build or the tests take for granted fails here.
# Usage: tools/fresh_debian.sh        (as root)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
install_missing debootstrap

mirror=http://deb.debian.org/debian
root=$(mktemp -d /var/tmp/korrimet-fresh-XXXXXX)
chmod 755 "$root"  # apt downloads as its own user
mounted() { grep -q " $root/" /proc/mounts; }
cleanup() {
  for dir in dev sys proc; do
    umount -R "$root/$dir" 2>/dev/null || umount -lR "$root/$dir" 2>/dev/null || true
  done
  # Never remove a tree that still holds the machine's own /dev or /sys.
  if mounted; then
    echo "fresh_debian: $root is still mounted; left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

echo "fresh_debian: debootstrap --variant=minbase bookworm in $root" >&2
debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
for dir in sys dev; do
  mount --rbind "/$dir" "$root/$dir"
  mount --make-rslave "$root/$dir"
done

mkdir "$root/korrimet"
tar --exclude=./build --exclude='./build-*' -cf - . | tar -xf - -C "$root/korrimet"
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb KORRIMET_FRESH=1 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'cd /korrimet && ./run.sh --cli --version && ./test.sh'
echo "fresh_debian: ./run.sh and ./test.sh passed on a fresh Debian 12" >&2
