#!/usr/bin/env bash
# series_slurm BUILD_DIR SOURCE_DIR SERIES_SKETCH: ofseries --slurm on a real one-node cluster.
# The test starts it here and stops it at the end: munged with a key of its own, slurmctld and
# slurmd on localhost with a generated slurm.conf (free ports, every folder in the test's own,
# no cgroups, SlurmUser root). An 8-task array writes the same 8 outputs as the local series;
# a task made to fail is named and the other 7 complete. Needs root (the daemons switch to the
# job's user); without root and without the daemons it is skipped (status 77), saying why.
set -euo pipefail
build=$1 source=$2 sketch=$3
skip() {
  echo "series_slurm: SKIPPED: $*"
  exit 77
}
for tool in munged slurmctld slurmd sbatch scontrol; do
  command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin
  command -v "$tool" >/dev/null || skip "$tool not installed (scripts/setup test installs slurm-wlm and munge)"
done
((EUID == 0)) || skip "the Slurm daemons need root to start jobs as the submitting user"

work=$(mktemp -d /tmp/series-slurm.XXXXXX)
chmod 0700 "$work"
pids=()
stop() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT
fail() {
  echo "series_slurm: FAILED: $*" >&2
  for log in "$work"/*.log; do echo "== $log" >&2; tail -20 "$log" >&2; done
  exit 1
}

# A port nobody listens on (bash's /dev/tcp: a refused connection), away from the usual ones.
free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 30000))
    (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
  fail "no free port found"
}

tools=$work/tools
mkdir -p "$tools" "$work/munge" "$work/state" "$work/spool" "$work/shared"
ln -s "$source/scripts/render" "$tools/ofrender"
ln -s "$build/ofseries-plan" "$build/ofcontactsheet" "$tools/"
export PATH=$tools:$PATH
unset DISPLAY

# munge: a key of its own, its socket in the test's folder.
dd if=/dev/urandom of="$work/munge/key" bs=1024 count=1 status=none
chmod 0400 "$work/munge/key"
socket=$work/munge/socket
munged --foreground --force --key-file="$work/munge/key" --socket="$socket" \
  --pid-file="$work/munge/pid" --seed-file="$work/munge/seed" --log-file="$work/munged.log" \
  >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -S $socket ]] && break; sleep 0.05; done
[[ -S $socket ]] || fail "munged did not start"

ctld_port=$(free_port) slurmd_port=$(free_port)
cpus=$(($(nproc) < 3 ? $(nproc) : 3))
export SLURM_CONF=$work/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=oftest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool/%n
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/builtin
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
SlurmdTimeout=30
InactiveLimit=0
KillWait=5
NodeName=ofnode NodeAddr=127.0.0.1 NodeHostname=localhost CPUs=$cpus State=UNKNOWN
PartitionName=oftest Nodes=ofnode Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -D -i -f "$SLURM_CONF" >"$work/slurmctld.out.log" 2>&1 &
pids+=($!)
# slurmd will not start without a cgroup file system at /sys/fs/cgroup, even with no cgroup
# plugin in use. A root without one (a chroot, whose /sys is an empty folder) gets one in a
# mount namespace of slurmd's own. Mounts there must not reach the machine's: the root of a
# chroot is no mount point and cannot be made private, so the namespace makes the test's own
# /tmp private, binds the whole root beneath it and runs slurmd chrooted there, with a tmpfs
# for /sys and a named cgroup hierarchy for slurmd's cgroup v1 check. Nothing outside the
# namespace changes, and it goes with slurmd.
start_slurmd() {
  if mountpoint -q /sys/fs/cgroup 2>/dev/null; then
    exec slurmd "$@"
  fi
  mountpoint -q /tmp || fail "no cgroup file system, and /tmp is no mount point to build one under"
  exec unshare --mount --propagation unchanged bash -c '
    set -e
    mount --make-rprivate /tmp
    root=$(mktemp -d /tmp/slurmd-root.XXXXXX)
    mount --rbind / "$root"
    mount --make-rprivate "$root"
    mount -t tmpfs sys "$root/sys"
    mkdir -p "$root/sys/fs/cgroup"
    mount -t tmpfs cgroup "$root/sys/fs/cgroup"
    mkdir "$root/sys/fs/cgroup/systemd"
    mount -t cgroup -o none,name=systemd cgroup "$root/sys/fs/cgroup/systemd"
    exec chroot "$root" slurmd "$@"' slurmd "$@"
}
mkdir -p "$work/spool/ofnode"
start_slurmd -D -N ofnode -f "$SLURM_CONF" >"$work/slurmd.out.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  state=$(scontrol show node ofnode 2>/dev/null | sed -n 's/.*State=\([A-Z+]*\).*/\1/p' | head -1)
  [[ $state == IDLE* ]] && break
  sleep 0.1
done
[[ ${state:-} == IDLE* ]] || fail "the node did not come up (state ${state:-none})"

# The array: seeds 1-8, seed 6 made to fail; outputs to the shared folder.
set +e
"$source/scripts/series" --seeds 1-8 --frames 4 --save 2,4 --slurm --out "$work/shared/s" \
  "$sketch" --fail-seed 6 >"$work/series.out.log" 2>"$work/series.err.log"
status=$?
set -e
((status == 1)) || fail "the Slurm series gave status $status"
grep -q '#SBATCH --array=1,2,3,4,5,6,7,8' "$work/shared/s/.series/series.sbatch" ||
  fail "the array: $(grep array "$work/shared/s/.series/series.sbatch")"
grep -q "variation 0006 (seed 6) failed" "$work/series.err.log" || fail "the failed task is not named"
grep -q ': 8 variations of .* with a Slurm array: 7 rendered, 0 already done, 1 failed' \
  "$work/series.out.log" || fail "summary: $(cat "$work/series.out.log")"
job=$(cat "$work/shared/s/.series/slurm-job")
[[ $job =~ ^[0-9]+ ]] || fail "no job id"

# The same series on this machine: the same bytes, variation for variation.
"$source/scripts/series" --seeds 1-8 --frames 4 --save 2,4 --jobs 3 --out "$work/local" \
  "$sketch" --fail-seed 6 >/dev/null 2>&1 || true
for name in 0001 0002 0003 0004 0005 0007 0008; do
  for file in frame-00002.png frame-00004.png render.json; do
    cmp -s "$work/shared/s/$name/$file" "$work/local/$name/$file" ||
      fail "$name/$file differs between Slurm and the local series"
  done
done
[[ ! -e $work/shared/s/0006 ]] || fail "the failed task left an output"

# Resumed through Slurm without the failure: only task 6 is submitted.
"$source/scripts/series" --seeds 1-8 --frames 4 --save 2,4 --slurm --out "$work/shared/s" \
  "$sketch" --fail-seed 6 >/dev/null 2>&1 || true
# (Still failing by design: the array was the one missing task.)
grep -q '#SBATCH --array=6$' "$work/shared/s/.series/series.sbatch" ||
  fail "the resumed array: $(grep array "$work/shared/s/.series/series.sbatch")"
echo "series_slurm: passed"
