#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A month of a service shop, played with simulated trackers to see the workshop history at work:
# two benches sharing one PostgreSQL database (a throw-away cluster of scripts/pg-test-cluster.sh),
# three trackers provisioned on the first day and brought back two or three times a week (status,
# settings read, a setting changed and written, archive downloads of a flash that grows by a day's
# sessions each day, one firmware upload). The two benches work at the same time of day. Then it
# prints the history and each tracker's timeline and checks what they say.
# Usage: scripts/shop-month.sh [BUILD_DIR]     (default: build; needs trovik-cli built there)
# Exit 0 when every check holds, 1 when one does not (the check is named), 2 on a setup problem.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cli=$build/src/trovik-cli
[ -x "$cli" ] || { echo "no trovik-cli in $build (build it first)" >&2; exit 2; }

url=$("$here/scripts/pg-test-cluster.sh" start)
work=$(mktemp -d /tmp/trovik-shop.XXXXXX)
trap '"$here/scripts/pg-test-cluster.sh" stop "$url"; rm -rf "$work"' EXIT
cd "$work"
mkdir drawer # each tracker's settings record between visits (the simulator keeps it there)
export TZ=UTC LANG=C.UTF-8
unset TROVIK_PASSWORD

sim=(--simulate --sim-appear-after 0 --sim-state drawer --lang en)
month=2026-11-02 # a Monday
declare -A firmware=([1]=10.16 [2]=10.16 [3]=10.16)

# The time of day D at HH:MM plus M minutes, as TROVIK_HISTORY_NOW takes it.
at() { date -u -d "$month $2 UTC + $1 days + $3 minutes" +%Y-%m-%dT%H:%M:%SZ; }
# The flash of a tracker on day D: 20 blocks when it came, then a day's 48 half-hourly sessions a day.
blocks() { echo $((20 + $1 * 48 / 17)); }

# trovik-cli at bench B at time T with tracker K: cli_at B T K ARGS...
cli_at() {
  local bench=$1 time=$2 unit=$3
  shift 3
  TROVIK_HISTORY_BENCH=$bench TROVIK_HISTORY_NOW=$time TROVIK_PASSWORD=2741 \
    "$cli" --database "$url" "${sim[@]}" --sim-unit "$unit" --sim-firmware "${firmware[$unit]}" "$@"
}

# One visit of tracker K on day D at bench B from HH:MM: what is done follows the visit's number N.
visit() {
  local day=$1 unit=$2 bench=$3 start=$4 n=$5 f=v$1-$2
  local t0 t1 t2 t3
  t0=$(at "$day" "$start" 0) t1=$(at "$day" "$start" 4) t2=$(at "$day" "$start" 9) t3=$(at "$day" "$start" 15)
  echo "day $day $bench tracker 1030$unit: visit $n"
  cli_at "$bench" "$t0" "$unit" status --count 1 >/dev/null
  case $((n % 4)) in
  0) cli_at "$bench" "$t1" "$unit" --sim-blocks "$(blocks "$day")" archive --summary >/dev/null ;;
  1) cli_at "$bench" "$t1" "$unit" settings read -o "$f.tcfg" ;;
  2)
    cli_at "$bench" "$t1" "$unit" settings read -o "$f.tcfg"
    "$cli" settings set "$f.tcfg" "server2.port=$((8000 + day))" -o "$f-new.tcfg"
    cli_at "$bench" "$t2" "$unit" settings write "$f-new.tcfg"
    cli_at "$bench" "$t3" "$unit" --sim-blocks "$(blocks "$day")" archive -o "$f.csv"
    ;;
  3)
    if [ "$unit" = 2 ] && [ "${firmware[2]}" = 10.16 ]; then
      head -c 65536 /dev/zero | tr '\0' '\132' >norvel-10.17.rom
      cli_at "$bench" "$t1" "$unit" firmware norvel-10.17.rom
      firmware[2]=10.17 # the tracker runs the new image from now on
      cli_at "$bench" "$t2" "$unit" status --count 1 >/dev/null
    fi
    cli_at "$bench" "$t3" "$unit" --sim-blocks "$(blocks "$day")" archive --summary >/dev/null
    ;;
  esac
}

started=$(date +%s.%N)
echo "== Day 0: three new trackers on the provisioning line of bench1"
"$cli" "${sim[@]}" --no-history settings read -o base.tcfg
"$cli" settings set base.tcfg server1.host=track.shop.example service.password=2741 -o template.tcfg
printf 'device_id,phone1.number\n10301,+79160000001\n10302,+79160000002\n10303,+79160000003\n' >units.csv
TROVIK_HISTORY_BENCH=bench1 TROVIK_HISTORY_NOW=$(at 0 09:00 0) \
  "$cli" --database "$url" "${sim[@]}" --sim-units 3 provision template.tcfg --units units.csv \
  --report line.csv 2>line.log &
line=$!
# The line waits for a fourth tracker: stopped as a technician would, once three are reported.
for _ in $(seq 200); do
  [ -f line.csv ] && [ "$(wc -l <line.csv)" -ge 4 ] && break
  sleep 0.1
done
kill -INT "$line"
wait "$line" || true
cat line.log line.csv

# Visits: the days of the month (0 is the Monday of the first week) each tracker comes in.
declare -A days=([1]="1 3 8 10 15 17 22 24 29" [2]="2 4 7 9 14 16 21 23 28" [3]="1 4 8 11 15 18 22 25 29")
declare -A count=([1]=0 [2]=0 [3]=0)
for day in $(seq 1 29); do
  # The day's trackers, shared between the benches: bench1 from 09:00, bench2 from 09:30.
  todo=()
  for unit in 1 2 3; do
    case " ${days[$unit]} " in *" $day "*) todo+=("$unit") ;; esac
  done
  ((${#todo[@]})) || continue
  for b in 1 2; do
    (
      slot=0
      for i in "${!todo[@]}"; do
        (((i + day) % 2 + 1 == b)) || continue
        unit=${todo[$i]}
        visit "$day" "$unit" "bench$b" "$(printf '%02d:%02d' $((9 + 2 * slot)) $((30 * (b - 1))))" "${count[$unit]}"
        slot=$((slot + 1))
      done
    ) >"day$day-bench$b.log" 2>&1 &
  done
  wait
  cat "day$day-bench1.log" "day$day-bench2.log"
  for unit in "${todo[@]}"; do count[$unit]=$((count[$unit] + 1)); done
  # The benches ran in subshells: the upload's new version is taken from what it said.
  if grep -qs "blocks written" "day$day-bench1.log" "day$day-bench2.log"; then firmware[2]=10.17; fi
done
played=$(date +%s.%N)

echo
echo "== trovik-cli history"
"$cli" --database "$url" --lang en history | tee list.txt
for unit in 1 2 3; do
  echo
  echo "== trovik-cli history 1030$unit"
  "$cli" --database "$url" --lang en history "1030$unit" | tee "timeline$unit.txt"
done

echo
echo "== Checks"
failed=0
check() { # check TEXT COMMAND...: says whether the command succeeds
  if "${@:2}"; then echo "ok    $1"; else echo "FAIL  $1"; failed=1; fi
}
check "three trackers in the history" test "$(grep -c '^35693803564' list.txt)" -eq 3
for unit in 1 2 3; do
  t=timeline$unit.txt
  check "1030$unit: provisioned, the record written kept" grep -q 'provisioning  provisioning: ok (first record)' "$t"
  check "1030$unit: a settings read after provisioning finds the record unchanged" \
    grep -q 'cli  settings read, unchanged' "$t"
  check "1030$unit: settings changes as key differences" grep -qE '^    server2\.port: [0-9]+ -> 80[0-9]{2}$' "$t"
  check "1030$unit: both benches named" sh -c "grep -q '  bench1  ' $t && grep -q '  bench2  ' $t"
  downloads=$(grep -oE 'archive downloaded \(ok\): [0-9]+ records, [0-9]+ new' "$t" | awk '{print $4, $6}')
  check "1030$unit: at least four downloads" test "$(echo "$downloads" | wc -l)" -ge 4
  check "1030$unit: every download's flash bigger and bringing new records" \
    awk 'NR > 1 && ($1 <= last || $2 == 0) { bad = 1 } { last = $1 } END { exit bad }' <<<"$downloads"
  held=$(grep -oE 'archive records held: [0-9]+' "$t" | grep -oE '[0-9]+$')
  first=$(echo "$downloads" | head -1 | cut -d' ' -f1)
  check "1030$unit: the history holds more records ($held) than the first download ($first)" test "$held" -gt "$first"
done
check "10302: the firmware upload and the new version after it" \
  sh -c "grep -q 'firmware norvel-10.17.rom (65536 bytes, SHA-256 [0-9a-f]*): ok, 64/64' timeline2.txt &&
         grep -q 'connected, firmware 10.17' timeline2.txt"
check "no control password in any output" sh -c "! grep -rq 2741 list.txt timeline*.txt"
awk -v a="$started" -v b="$played" 'BEGIN { printf "The month took %.1f s to play.\n", b - a }'
exit $failed
