#!/usr/bin/env bash
# Builds in Release mode and measures both programs against the toolkit's
# own floor: start-up, memory and idle cost on Qt's offscreen platform and
# on a private X server, the instructions each executes up to its first
# frame (callgrind), the in-process timings, the virtual board's calls,
# relaydesk's names file at 15 MB and remote boards over MQTT on loopback
# (scripts/bench-remote.sh). Writes the results to
# build-bench/bench-results.md (or $BUILD_DIR/bench-results.md) and prints
# the summary tables.
#
# RUNS (15), IDLE_RUNS (15), IDLE_SECONDS (30) and PLATFORMS
# ("offscreen xvfb") change what is measured.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${RUNS:-15}
idle_runs=${IDLE_RUNS:-15}
idle_seconds=${IDLE_SECONDS:-30}
platforms=${PLATFORMS:-offscreen xvfb}
results=$build/bench-results.md

"$root/scripts/install-deps.sh" valgrind >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target benchmarks >&2

work=$(mktemp -d /tmp/varn-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The default virtual board, in a state file of its own.
unset KRTUSB_CONFIG
export KRTUSB_STATE=$work/board/state
mkdir -p "$work/board"
export QT_LOGGING_RULES='qt.qpa.*=false'

bin=$build/bench
# The board guide opens maximised, so it is judged against the floor shown
# maximised too; its ratios to the plain floor are listed beside.
startup_programs=(
  "floor=$bin/qtfloor"
  "floor-maximized=$bin/qtfloor_maximized,reference"
  "settings=$build/settings/varn16-settings,until=help-shown,idle=0.1,wakeups=0,floor=floor-maximized"
  "relaydesk=$build/relaydesk/relaydesk,idle=0.2,wakeups=61"
)

# qtest_csv BENCH ARGS...: the CSV rows of a QtTest benchmark run
# ("function","tag","metric",value,total,iterations), noise left out.
qtest_csv() {
  local bench=$1
  shift
  "$bin/$bench" "$@" -o "$work/$bench.csv,csv" -o "$work/$bench.txt,txt" >/dev/null 2>&1 || {
    echo "bench: $bench failed; see its output below" >&2
    cat "$work/$bench.txt" >&2
    return 1
  }
  grep -E '^"' "$work/$bench.csv"
}

# value_of CSV FUNCTION [TAG]: the value of one row.
value_of() {
  awk -F, -v f="\"$2\"" -v t="\"${3:-}\"" '$1 == f && $2 == t { print $4 }' <<<"$1"
}

# ratio A B, with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "—" }'; }
# met VALUE LIMIT: yes when VALUE <= LIMIT.
met() { awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l ? "yes" : "**no**") }'; }
ms() { awk -v v="$1" 'BEGIN { printf "%.2f", v }'; }
us() { awk -v v="$1" 'BEGIN { printf "%.2f", v * 1000 }'; }

# The in-process timings on the current platform.
inprocess() {
  local label=$1 relaydesk settings popups jpeg tick slowest slowest_ms ours qt
  relaydesk=$(qtest_csv bench_relaydesk -median "$runs")
  settings=$(qtest_csv bench_settings largestHighlightLooks -median "$runs")
  popups=$(qtest_csv bench_settings popupFirstShow)
  jpeg=$(qtest_csv bench_jpeg -median "$runs")

  tick=$(value_of "$relaydesk" pollTick)
  read -r slowest slowest_ms < <(awk -F, '$1 == "\"popupFirstShow\"" { gsub(/"/, "", $2); print $2, $4 }' <<<"$popups" \
    | sort -k2 -g | tail -n1)
  ours=$(value_of "$jpeg" decode "JpegDecoder (libjpeg)")
  qt=$(value_of "$jpeg" decode "Qt's JPEG reader")
  {
    echo "### In-process timings, $label"
    echo
    echo "Medians of $runs QtTest runs (popups: 21 first showings each, one main window apiece)."
    echo
    echo "| figure | ours | reference | ratio | target | met |"
    echo "|---|---|---|---|---|---|"
    echo "| \`relaydesk\` poll tick (virtual board) | $(us "$tick") µs | — | — | ≤ 50 µs | $(met "$(us "$tick")" 50) |"
    echo "| popup first build and show, slowest ($slowest) | $(ms "$slowest_ms") ms | — | — | ≤ 5 ms | $(met "$slowest_ms" 5) |"
    echo "| largest highlight: tint of its three looks | $(ms "$(value_of "$settings" largestHighlightLooks "tint of the three looks")") ms | — | — | — | |"
    echo "| largest highlight: first paint with its looks | $(ms "$(value_of "$settings" largestHighlightLooks "first paint")") ms | — | — | — | |"
    echo "| JPEG decode of the board photograph | $(ms "$ours") ms | $(ms "$qt") ms (Qt's reader) | $(ratio "$ours" "$qt") | ≤ 1.00 × Qt | $(met "$(ratio "$ours" "$qt")" 1.00) |"
    echo
    echo "Every popup (first build and show, ms):"
    echo
    awk -F, '$1 == "\"popupFirstShow\"" { gsub(/"/, "", $2); printf "- %s: %.2f\n", $2, $4 }' <<<"$popups"
    echo
  } >>"$results"
}

# instructions NAME BINARY: the instructions the program executes from exec
# to its first-frame mark (offscreen), counted by callgrind; the profile up
# to the mark is left in $work/NAME.callgrind. The report's write of the
# mark starts a second part of the profile, so that what the program does
# after the mark (quitting) is not counted.
instructions() {
  local name=$1 binary=$2 out=$work/$1.callgrind
  VARN_BENCH_REPORT=$work/$name.marks QT_QPA_PLATFORM=offscreen \
    valgrind --tool=callgrind --callgrind-out-file="$out" --dump-before='StartupReport::write*' \
    "$binary" >"$work/$name.callgrind.log" 2>&1 || {
    echo "bench: $name failed under callgrind; see its output below" >&2
    cat "$work/$name.callgrind.log" >&2
    return 1
  }
  awk '/^summary:/ { print $2; exit }' "$out.1"
}

# millions N: N instructions in millions, with one decimal.
millions() { awk -v n="$1" 'BEGIN { printf "%.1f M", n / 1e6 }'; }

# Instruction counts are the same from run to run within a few hundred
# thousand, whatever the machine's load: the figure that wall clock on a
# shared machine cannot give.
instruction_counts() {
  local floor maximized settings relaydesk name
  floor=$(instructions floor "$bin/qtfloor")
  maximized=$(instructions floor-maximized "$bin/qtfloor_maximized")
  settings=$(instructions settings "$build/settings/varn16-settings")
  relaydesk=$(instructions relaydesk "$build/relaydesk/relaydesk")
  {
    echo "### Instructions to the first complete frame, Qt's offscreen platform (callgrind)"
    echo
    echo "From exec to the first-frame mark, dynamic loading included; one run each."
    echo
    echo "| program | instructions | floor | ratio | target | met |"
    echo "|---|---|---|---|---|---|"
    echo "| \`floor-maximized\` | $(millions "$maximized") | $(millions "$floor") | $(ratio "$maximized" "$floor") | — | |"
    echo "| \`settings\` | $(millions "$settings") | $(millions "$maximized") (maximised) | $(ratio "$settings" "$maximized") | ≤ 1.25 × floor | $(met "$(ratio "$settings" "$maximized")" 1.25) |"
    echo "| \`relaydesk\` | $(millions "$relaydesk") | $(millions "$floor") | $(ratio "$relaydesk" "$floor") | ≤ 1.15 × floor | $(met "$(ratio "$relaydesk" "$floor")" 1.15) |"
    echo
    for name in floor settings relaydesk; do
      echo "Top inclusive costs, \`$name\` (callgrind_annotate --inclusive=yes, named functions):"
      echo
      echo '```'
      # Named functions only (not the loader's and libc's entry frames); awk
      # reads to the end, so that no pipe is closed under the writer.
      callgrind_annotate --inclusive=yes "$work/$name.callgrind.1" \
        | awk '/file:function/ { found = 1; getline; next }
               found && NF && !/\?\?\?:0x|below main|libc-start|dl-sysdep|rtld\.c/ && shown < 25 {
                 print substr($0, 1, 160); ++shown
               }'
      echo '```'
      echo
    done
  } >>"$results"
}

# One platform: the start-up runs, then the in-process timings.
measure() {
  local label=$1
  echo "bench: $label (load: $(cut -d' ' -f1-3 /proc/loadavg))" >&2
  "$bin/startup_bench" --runs "$runs" --idle-runs "$idle_runs" --idle-seconds "$idle_seconds" \
    --label "Start-up, memory and idle, $label" --out "$results" --work "$work" "${startup_programs[@]}" \
    || echo "bench: some $label runs failed (listed in the results)" >&2
  inprocess "$label"
}

{
  echo "# Benchmark results"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)."
  echo "Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo 6), Release build."
  echo
} >"$results"

for platform in $platforms; do
  case $platform in
  offscreen)
    (export QT_QPA_PLATFORM=offscreen && measure "Qt's offscreen platform")
    instruction_counts
    ;;
  xvfb)
    (
      XS_FIRST_DISPLAY=80
      # shellcheck source=../tests/e2e/xsession.sh
      source "$root/tests/e2e/xsession.sh"
      xs_begin "$work/x"
      export QT_QPA_PLATFORM=xcb
      measure "Xvfb 1280×1024 with openbox ($DISPLAY)"
    )
    ;;
  *)
    echo "bench: unknown platform '$platform' (use offscreen or xvfb)" >&2
    exit 2
    ;;
  esac
done

{
  echo "### Reading a large registry file (bench_registry)"
  echo
  echo "| file | size | read, median of 3 | peak memory growth |"
  echo "|---|---|---|---|"
  "$bin/bench_registry" "$work"
  echo
  echo "### relaydesk's names file at its largest (namesfile_bench)"
  echo
  echo "Medians of 7 runs, each in a process of its own; the save re-reads the file under its lock."
  echo
  "$bin/namesfile_bench" "$work"
  echo
} >>"$results"

# mqtt_latency [BROKER_SETTING]: krtusb-mqtt on a mosquitto of its own on
# loopback, with one more line in the broker's configuration.
mqtt_latency() {
  local port=18830 broker bridge
  while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  printf 'listener %s 127.0.0.1\nallow_anonymous true\n%s\n' "$port" "${1:-}" >"$work/mosquitto.conf"
  /usr/sbin/mosquitto -c "$work/mosquitto.conf" 2>/dev/null &
  broker=$!
  printf 'host = 127.0.0.1\nport = %s\nbase_topic = bench/board\nnames_file = %s\n' "$port" "$work/names.INI" \
    >"$work/krtusb-mqtt.conf"
  chmod 600 "$work/krtusb-mqtt.conf"
  sleep 0.5
  "$build/krtusb-mqtt/krtusb-mqtt" --config "$work/krtusb-mqtt.conf" 2>/dev/null &
  bridge=$!
  sleep 1.5
  "$bin/mqtt_latency" 127.0.0.1 "$port" bench/board 1000 || echo "bench: mqtt_latency failed" >&2
  kill "$bridge" "$broker"
  wait "$bridge" "$broker" 2>/dev/null || true
}

{
  echo "### krtusb-mqtt: command to confirming state message (mqtt_latency)"
  echo
  echo "1,000 commands on …/output/3/set, each timed to its …/output/3/state; the broker's own"
  echo "round trip (publish to delivery, same clients) measured in turns with them. Milliseconds."
  echo
  echo "| broker | path | median | p99 |"
  echo "|---|---|---|---|"
  for setting in "" "set_tcp_nodelay true"; do
    mqtt_latency "$setting" | awk -v b="${setting:-defaults}" \
      '{ printf "| %s | %s | %s | %s |\n", b, $1 == "broker" ? "broker round trip" : "bridge, command to state", $2, $3 }'
  done
  echo
} >>"$results"

{
  echo "### The virtual board's calls (krtusb_bench)"
  echo
  echo '```'
  "$build/krtusb/krtusb_bench" "$work"
  echo '```'
  echo
  echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)."
  echo
  "$root/scripts/bench-remote.sh" "$build" "$work"
} >>"$results"

cat "$results"
echo "bench: results in $results" >&2
