#!/usr/bin/env bash
# Remote boards on loopback: one board's calls through one broker and
# through two bridged brokers, then a fleet of virtual boards, each with a
# bridge of its own, on one broker. Prints a Markdown section; run by
# scripts/bench.sh with its build folder and a scratch folder.
# FLEET (100) boards, FLEET_WRITES (10000) writes spread over them.
set -euo pipefail
build=$1
work=$2/remote
fleet=${FLEET:-100}
fleet_writes=${FLEET_WRITES:-10000}
mqtt=$build/krtusb-mqtt/krtusb-mqtt
cli=$build/krtusb/krtusb
bench=$build/krtusb/krtusb_remote_bench
clients=$(((fleet + 24) / 25)) # 25 remote lines per client: indexes 0 to 24
mkdir -p "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# broker NAME PORT [PORT_TO_BRIDGE_TO]: a mosquitto without persistence.
broker() {
  local folder=$work/$1
  mkdir -p "$folder"
  {
    echo "user $(id -un)"
    echo "persistence false"
    echo "log_dest none"
    echo "allow_anonymous true"
    echo "max_queued_messages 100000"
    # Without it, the broker's Nagle holds a message behind its last
    # acknowledgement until the client's delayed ACK: some 40 ms a write.
    echo "set_tcp_nodelay true"
    echo "listener $2 127.0.0.1"
    if [ -n "${3:-}" ]; then
      # QoS 0 across the bridge: its own socket has Nagle's algorithm on, and
      # each acknowledgement would hold the next message back.
      printf 'connection up\naddress 127.0.0.1:%s\ntopic krtusb/# both 0\ncleansession true\n' "$3"
    fi
  } >"$folder/mosquitto.conf"
  mosquitto -c "$folder/mosquitto.conf" 2>"$folder/log" &
  pids+=($!)
  eval "${1}_pid=$!"
  for _ in $(seq 100); do
    mosquitto_pub -h 127.0.0.1 -p "$2" -t probe -n 2>/dev/null && return 0
    sleep 0.05
  done
  echo "bench-remote: the broker $1 did not start" >&2
  return 1
}

# host NAME TEXT: a machine of its own (configuration, state, runtime folder).
host() {
  mkdir -p "$work/$1/run"
  chmod 700 "$work/$1/run"
  printf '%s\n' "$2" >"$work/$1/board.conf"
}
# on_host NAME COMMAND...: the command as that host runs it (env, so that
# a command started in the background is the process $! names).
on_host() {
  local name=$1
  shift
  env KRTUSB_CONFIG="$work/$name/board.conf" KRTUSB_STATE="$work/$name/state" XDG_RUNTIME_DIR="$work/$name/run" \
    XDG_CONFIG_HOME="$work/$name/config" "$@"
}

# bridge HOST PORT BASE: the host's board 0 on the broker.
bridge() {
  printf 'host = 127.0.0.1\nport = %s\nclient_id = %s\n' "$2" "$1" >"$work/$1/bridge.conf"
  env KRTUSB_CONFIG="$work/$1/board.conf" KRTUSB_STATE="$work/$1/state" XDG_RUNTIME_DIR="$work/$1/run" \
    "$mqtt" --config "$work/$1/bridge.conf" --device 0 --no-discovery --base-topic "$3" 2>"$work/$1/bridge.log" &
  pids+=($!)
  bridge_pids+=($!)
}

# cpu_ticks PID...: user and system time of the processes, in clock ticks.
cpu_ticks() {
  local total=0 pid
  for pid in "$@"; do
    total=$((total + $(awk '{ print $14 + $15 }' "/proc/$pid/stat")))
  done
  echo "$total"
}

# field LINE NAME: the value after NAME in a line of krtusb_remote_bench.
field() { awk -v name="$2" '{ for (i = 1; i < NF; ++i) if ($i == name) print $(i + 1) }' <<<"$1"; }

port_a=$(free_port)
port_b=$(free_port)
broker main "$port_a"
bridge_pids=()
host board "device 0 serial=BENCH-0"
bridge board "$port_a" krtusb/BENCH-0
host desk "remote 0 mqtt://127.0.0.1:$port_a/krtusb/BENCH-0"
one=$(on_host desk "$bench" calls 0 2000 2>>"$work/desk.log")
broker nearby "$port_b" "$port_a"
host far "remote 0 mqtt://127.0.0.1:$port_b/krtusb/BENCH-0"
far=$(on_host far "$bench" calls 0 1000 2>>"$work/far.log")

# The fleet: each board a host with its own bridge, all on the main broker.
bridge_pids=()
start=$(date +%s.%N)
for i in $(seq 0 $((fleet - 1))); do
  host "fleet$i" "device 0 serial=FLEET-$i"
  bridge "fleet$i" "$port_a" "krtusb/FLEET-$i"
done
for c in $(seq 0 $((clients - 1))); do
  lines=
  for k in $(seq 0 24); do
    i=$((c * 25 + k))
    [ "$i" -lt "$fleet" ] && lines+="remote $k mqtt://127.0.0.1:$port_a/krtusb/FLEET-$i"$'\n'
  done
  host "client$c" "$lines"
done
attached=0
for _ in $(seq 600); do
  attached=0
  for c in $(seq 0 $((clients - 1))); do
    attached=$((attached + $(on_host "client$c" "$cli" list 2>/dev/null | grep -c ' attached ' || true)))
  done
  [ "$attached" -ge "$fleet" ] && break
  sleep 0.1
done
all_attached=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')

ticks_before=$(cpu_ticks "$main_pid")
bridge_ticks_before=$(cpu_ticks "${bridge_pids[@]}")
writes_start=$(date +%s.%N)
client_pids=()
for c in $(seq 0 $((clients - 1))); do
  count=$((fleet - c * 25 < 25 ? fleet - c * 25 : 25))
  on_host "client$c" "$bench" fleet "$count" $((fleet_writes / clients)) "$work/client$c/latencies" \
    >"$work/client$c/out" 2>>"$work/client$c/log" &
  client_pids+=($!)
done
fleet_failed=0
for pid in "${client_pids[@]}"; do wait "$pid" || fleet_failed=1; done
writes_seconds=$(awk -v s="$writes_start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')
hz=$(getconf CLK_TCK)
broker_cpu=$(awk -v t=$(($(cpu_ticks "$main_pid") - ticks_before)) -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }')
bridges_cpu=$(awk -v t=$(($(cpu_ticks "${bridge_pids[@]}") - bridge_ticks_before)) -v hz="$hz" \
  'BEGIN { printf "%.2f", t / hz }')
lost=$(cat "$work"/client*/out | awk '{ s += $5 } END { print s + 0 }')
# None lost: every board ends as its last writes left it.
wrong=0
per_board=$((fleet_writes / fleet))
for i in $(seq 0 $((fleet - 1))); do
  expected=$(python3 -c "
bits = 0xFFFF
for j in range($per_board):
    out, off = j % 16, (j // 16) % 2
    bits = bits | (1 << out) if off else bits & ~(1 << out)
print('%02X %02X' % (bits & 0xFF, bits >> 8))")
  on_host "fleet$i" "$cli" read 0 | grep -q "bytes: $expected" || wrong=$((wrong + 1))
done
sort -g "$work"/client*/latencies >"$work/latencies"
total=$(wc -l <"$work/latencies")
quantile() { awk -v q="$1" -v n="$total" 'NR == int(q * (n - 1)) + 1 { printf "%.2f", $1 / 1000 }' "$work/latencies"; }

echo "### Remote boards on loopback (scripts/bench-remote.sh)"
echo
echo "| figure | value | target |"
echo "|---|---|---|"
read=$(grep DIO_ReadAll <<<"$one")
echo "| \`DIO_ReadAll\` of a remote board, median / p99 | $(field "$read" median_us) / $(field "$read" p99_us) µs | ≤ 5 µs |"
write=$(grep DIO_Write1 <<<"$one")
echo "| \`DIO_Write1\` confirmed, one broker, median / p99 ($(field "$write" DIO_Write1) writes) | $(field "$write" median_us | awk '{ printf "%.2f", $1 / 1000 }') / $(field "$write" p99_us | awk '{ printf "%.2f", $1 / 1000 }') ms | ≤ 2 / ≤ 10 ms |"
write=$(grep DIO_Write1 <<<"$far")
echo "| \`DIO_Write1\` confirmed, two bridged brokers, median / p99 | $(field "$write" median_us | awk '{ printf "%.2f", $1 / 1000 }') / $(field "$write" p99_us | awk '{ printf "%.2f", $1 / 1000 }') ms | ≤ 3 ms median |"
echo "| fleet of $fleet: all attached in \`krtusb list\` after the start | $all_attached s ($attached attached) | ≤ 5 s |"
echo "| fleet: $total writes over $clients clients, median / p99 | $(quantile 0.5) / $(quantile 0.99) ms | p99 ≤ 50 ms |"
echo "| fleet: writes failed / boards not as written | $lost / $wrong | 0 / 0 |"
echo "| fleet: CPU during the writes ($writes_seconds s), broker / all $fleet bridges | $broker_cpu / $bridges_cpu s | |"
[ "$fleet_failed" -eq 0 ] || echo "bench-remote: some fleet writes failed; see $work" >&2
