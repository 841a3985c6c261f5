#!/usr/bin/env bash
# A one-node Slurm cluster on this machine, for the tests: munged, slurmctld and slurmd with
# a configuration, a munge key and socket, state and spool folders of their own in a new
# temporary folder, on the loopback address only and on free ports. Nothing of the
# machine's own Slurm or munge set-up is used or touched, and it needs no systemd.
# Usage: tools/slurm_cluster.sh start LINK   starts it and waits until its node is idle;
#                                             LINK (replaced) points at the folder, and
#                                             LINK/slurm.conf is the SLURM_CONF to use
#        tools/slurm_cluster.sh stop LINK    stops exactly the daemons that start started,
#                                             then removes the folder and LINK; nothing
#                                             when LINK is gone
#        tools/slurm_cluster.sh run -- COMMAND...   starts one, runs COMMAND with SLURM_CONF
#                                             set, stops it; the exit status is COMMAND's
# Run it as root (the daemons run as the caller, and slurmd must be root to start jobs).
set -euo pipefail

die() {
  echo "slurm_cluster: $*" >&2
  exit 1
}

# A TCP port that nothing on this machine listens on or uses (from /proc/net/tcp*), in the
# range that the kernel does not hand out on its own by default.
free_port() {
  local used port
  used=$(awk 'NR > 1 { split($2, a, ":"); print a[2] }' /proc/net/tcp /proc/net/tcp6 2>/dev/null)
  for _ in $(seq 100); do
    port=$((20000 + RANDOM % 12000))
    grep -qix "$(printf '%04X' "$port")" <<<"$used" || {
      echo "$port"
      return
    }
  done
  die "no free port found"
}

write_config() {
  local dir=$1 host=$2
  cat >"$dir/slurm.conf" <<CONF
ClusterName=korrimet-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=$(id -un)
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.socket
CredType=cred/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SwitchType=switch/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
SchedulerParameters=sched_interval=1
MessageTimeout=5
KillWait=2
InactiveLimit=0
MinJobAge=2
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) Feature=korrimet State=UNKNOWN
PartitionName=main Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
}

start_munge() {
  local dir=$1
  mkdir -m 700 "$dir/munge"
  dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none
  chmod 400 "$dir/munge/munge.key"
  munged --force --socket="$dir/munge/munge.socket" --key-file="$dir/munge/munge.key" \
    --pid-file="$dir/munge/munged.pid" --log-file="$dir/munge/munged.log" \
    --seed-file="$dir/munge/munged.seed" --origin=127.0.0.1
}

# Waits up to SECONDS for COMMAND to succeed.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

node_idle() { [[ "$(sinfo -h -N -o %t)" == idle ]]; }

start() {
  local link=$1 dir host
  host=$(uname -n)
  host=${host%%.*}  # Slurm's node names are short host names
  dir=$(mktemp -d "${TMPDIR:-/tmp}/korrimet-slurm-XXXXXX")
  mkdir "$dir/state" "$dir/spool"
  ln -sfn "$dir" "$link"
  write_config "$dir" "$host"
  export SLURM_CONF=$dir/slurm.conf
  start_munge "$dir" || { cat "$dir/munge/munged.log" >&2; die "munged did not start"; }
  slurmctld -f "$SLURM_CONF" -i || die "slurmctld did not start"
  slurmd -f "$SLURM_CONF" || die "slurmd did not start"
  if ! wait_for 30 node_idle; then
    tail -n 20 "$dir/slurmctld.log" "$dir/slurmd.log" >&2 || true
    die "the node did not become idle"
  fi
  echo "slurm_cluster: node $host idle; SLURM_CONF=$SLURM_CONF" >&2
}

# The PID that the file holds, if that process is still the program named.
daemon_pid() {
  local pidfile=$1 program=$2 pid
  [[ -s "$pidfile" ]] || return 0
  pid=$(<"$pidfile")
  [[ "$(cat "/proc/$pid/comm" 2>/dev/null)" == "$program" ]] && echo "$pid"
  return 0
}

none_alive() {
  local pid
  for pid in "$@"; do
    ! kill -0 "$pid" 2>/dev/null || return 1
  done
}

# All three at once: each takes a moment to shut down.
stop() {
  local link=$1 dir pids
  [[ -e "$link" || -L "$link" ]] || return 0  # stopped already
  [[ -L "$link" ]] || die "$link is not a cluster's link"
  dir=$(readlink "$link")
  [[ -f "$dir/slurm.conf" ]] || die "$dir holds no cluster"
  pids=$(daemon_pid "$dir/slurmd.pid" slurmd; daemon_pid "$dir/slurmctld.pid" slurmctld
    daemon_pid "$dir/munge/munged.pid" munged)
  if [[ -n "$pids" ]]; then
    kill $pids
    wait_for 10 none_alive $pids || kill -KILL $pids 2>/dev/null || true
  fi
  rm -rf --one-file-system "$dir"
  rm -f "$link"
}

run() {
  local status=0
  run_link=$(mktemp -u "${TMPDIR:-/tmp}/korrimet-slurm-link-XXXXXX")
  trap 'stop "$run_link"' EXIT
  start "$run_link"
  SLURM_CONF=$run_link/slurm.conf "$@" || status=$?
  return "$status"
}

case "${1:-}" in
  start | stop) [[ $# -eq 2 ]] || die "usage: $0 start|stop LINK" ;;&
  # One that an interrupted test run left behind goes first.
  start) { [[ ! -L "$2" ]] || stop "$2"; } && start "$2" ;;
  stop) stop "$2" ;;
  run)
    [[ "${2:-}" == -- && $# -ge 3 ]] || die "usage: $0 run -- COMMAND..."
    shift 2
    run "$@"
    ;;
  *) die "usage: $0 start LINK | stop LINK | run -- COMMAND..." ;;
esac
