# Sourced by the scripts that prove something on a Debian 12 that has nothing installed by
# hand: make_debian_root makes a minimal system with debootstrap in a temporary folder, with
# the archive sources a Debian 12 install has and the machine's /proc, /sys and /dev, and
# sets $root; in_debian_root runs a command in it as root with a clean environment. The
# folder goes again when the script exits.
mirror=http://deb.debian.org/debian

debian_root_mounted() { grep -q " $root/" /proc/mounts; }

remove_debian_root() {
  for dir in dev sys proc; do
    umount -R "$root/$dir" 2>/dev/null || umount -lR "$root/$dir" 2>/dev/null || true
  done
  # Never remove a tree that still holds the machine's own /dev or /sys.
  if debian_root_mounted; then
    echo "$root is still mounted; left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}

make_debian_root() {
  install_missing debootstrap
  root=$(mktemp -d /var/tmp/korrimet-fresh-XXXXXX)
  chmod 755 "$root"  # apt downloads as its own user
  trap remove_debian_root EXIT
  echo "debootstrap --variant=minbase bookworm in $root" >&2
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
}

in_debian_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb KORRIMET_FRESH=1 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
