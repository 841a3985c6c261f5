# Sourced by the set-up scripts: install_missing PACKAGE... installs those of Debian's
# packages that are not installed yet, with apt-get, quietly; build_packages names what the
# build itself needs.
build_packages=(cmake make g++ libcli11-dev nlohmann-json3-dev qt6-base-dev qt6-charts-dev
  qt6-svg-dev libjpeg-dev fonts-liberation2 xvfb xauth)

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}" >&2
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# install_without_starting PACKAGE... installs those missing like install_missing, with a
# policy-rc.d that refuses every start, so that daemons such as Slurm's and munge's do not
# start during the install (the tests start their own); one that is there already is kept.
install_without_starting() {
  local policy=/usr/sbin/policy-rc.d
  if [[ -e "$policy" ]]; then
    install_missing "$@"
    return
  fi
  printf '#!/bin/sh\n# Nothing starts during the install of Korrimet'"'"'s test packages.\nexit 101\n' >"$policy"
  chmod 755 "$policy"
  local status=0
  install_missing "$@" || status=$?
  rm -f "$policy"
  return "$status"
}
