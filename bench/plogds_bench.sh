#!/bin/bash
# Benchmark of plogds against the yardstick: a tuned single pass over the play
# log that only counts (limit.cpp, kept outside the repository with its log
# generator genlog.py). Prints, for each case, the median of each program and
# the ratio of the medians, the two programs run in turn so that a noisy
# machine slows both alike.
#
#   bench/plogds_bench.sh [--runs N] --yardstick DIR LINUX_BUILD [WINDOWS_BUILD]
#
# DIR holds limit.cpp and genlog.py (or set PLOG_YARDSTICK). LINUX_BUILD holds
# bin/plogds and bin/colliding_log. With WINDOWS_BUILD, bin/plogds.exe runs
# under Wine (through cmake/wine-run, with a warm wineserver) against the
# native plogds. N runs of each program per case, 5 unless given.
#
# Logs (made here, in a temporary folder removed at the end, about 600 MB):
# genlog.py with 1M records of 100k titles and 5M of 1M; 2M titles played once
# each, the records shuffled once; and the crafted log of 100k titles that all
# hash alike under one key of the title hash (bench/colliding_log.cpp), against
# an ordinary log of the same shape.
set -euo pipefail

runs=5
yardstick=${PLOG_YARDSTICK-}
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --yardstick) yardstick=$2; shift 2 ;;
    *) break ;;
  esac
done
usage="usage: $0 [--runs N] --yardstick DIR LINUX_BUILD [WINDOWS_BUILD]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
[ -n "$yardstick" ] || { echo "$usage (or PLOG_YARDSTICK=DIR)" >&2; exit 2; }
for file in limit.cpp genlog.py; do
  [ -f "$yardstick/$file" ] || { echo "no $yardstick/$file" >&2; exit 2; }
done
here=$(cd "$(dirname "$0")" && pwd)
linux=$(cd "$1" && pwd)
windows=
[ $# -ge 2 ] && windows=$(cd "$2" && pwd)
for program in plogds colliding_log; do
  [ -x "$linux/bin/$program" ] || { echo "no $linux/bin/$program: build it first" >&2; exit 2; }
done
[ -z "$windows" ] || [ -f "$windows/bin/plogds.exe" ] || { echo "no $windows/bin/plogds.exe" >&2; exit 2; }

work=$(mktemp -d)
cleanup() {
  [ -z "$windows" ] || "$here/../cmake/wine-run" --prefix "$windows/wine-prefix" --stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== building the yardstick, making the logs in $work"
g++ -O2 -std=c++20 -o "$work/limit" "$yardstick/limit.cpp"
python3 "$yardstick/genlog.py" "$work/1m.log" 1000000 100000
python3 "$yardstick/genlog.py" "$work/5m.log" 5000000 1000000
python3 "$yardstick/genlog.py" "$work/once.log" 2000000 2000000
python3 - "$work/once.log" <<'EOF'
import random, sys
data = open(sys.argv[1], 'rb').read()
records, at = [], 0
while at + 5 <= len(data):
    end = at + 5 + data[at + 4]
    records.append(data[at:end])
    at = end
random.Random(1).shuffle(records)
open(sys.argv[1], 'wb').write(b''.join(records))
EOF
"$linux/bin/colliding_log" "$work/crafted.log" 1000000 100000
"$linux/bin/colliding_log" --ordinary "$work/ordinary.log" 1000000 100000
if [ -n "$windows" ]; then
  "$here/../cmake/wine-run" --prefix "$windows/wine-prefix" --warm
fi

# run PROGRAM LOG DAYS: one run of plogds, plogds_wine or yardstick; appends
# its wall seconds to $times and its peak resident memory (KiB) to $peaks.
run() {
  local command start end
  case $1 in
    plogds) command=("$linux/bin/plogds" "$2" "$work/top.txt" 100 "$3") ;;
    plogds_wine)
      command=("$here/../cmake/wine-run" --prefix "$windows/wine-prefix"
               "$windows/bin/plogds.exe" "$2" "$work/top.txt" 100 "$3") ;;
    yardstick) command=("$work/limit" "$2" 100 "$3") ;;
  esac
  start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/peak" "${command[@]}" >"$work/out" 2>&1 || {
    echo "failed: ${command[*]}" >&2
    cat "$work/out" >&2
    exit 1
  }
  end=$EPOCHREALTIME
  times="$times $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }')"
  peaks="$peaks $(tail -n 1 "$work/peak")"
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# compare NAME TARGET LOG DAYS FIRST SECOND: the two programs in turn, then a
# row of the table: medians and the ratio of the first to the second.
rows=()
peak_5m=
compare() {
  local name=$1 target=$2 log=$3 days=$4 first=$5 second=$6
  local first_times= second_times= first_peaks= times peaks
  for _ in $(seq "$runs"); do
    times= peaks=
    run "$first" "$log" "$days"
    first_times="$first_times $times" first_peaks="$first_peaks $peaks"
    times= peaks=
    run "$second" "$log" "$days"
    second_times="$second_times $times"
  done
  local a b
  a=$(median $first_times)
  b=$(median $second_times)
  rows+=("$(awk -v n="$name" -v a="$a" -v b="$b" -v t="$target" -v f="$first" -v s="$second" \
    'BEGIN { printf "| %s | %.3f s (%s) | %.3f s (%s) | %.2f | %s |", n, a, f, b, s, a / b, t }')")
  if [ "$log" = "$work/5m.log" ] && [ "$days" = 2147483647 ] && [ "$first" = plogds ]; then
    peak_5m=$(median $first_peaks)
  fi
  echo "${rows[-1]}"
}
# The crafted log against the ordinary one, both through plogds.
compare_logs() {
  local name=$1 target=$2 crafted=$3 ordinary=$4
  local crafted_times= ordinary_times=
  for _ in $(seq "$runs"); do
    times= peaks=
    run plogds "$crafted" 2147483647
    crafted_times="$crafted_times $times"
    times= peaks=
    run plogds "$ordinary" 2147483647
    ordinary_times="$ordinary_times $times"
  done
  local a b
  a=$(median $crafted_times)
  b=$(median $ordinary_times)
  rows+=("$(awk -v n="$name" -v a="$a" -v b="$b" -v t="$target" \
    'BEGIN { printf "| %s | %.3f s (crafted) | %.3f s (ordinary) | %.2f | %s |", n, a, b, a / b, t }')")
  echo "${rows[-1]}"
}

echo "== $runs runs of each program per case, in turn"
all=2147483647
compare "1M records / 100k titles, all days" "≤ 1.0" "$work/1m.log" $all plogds yardstick
compare "5M / 1M, all days" "≤ 1.0" "$work/5m.log" $all plogds yardstick
compare "5M / 1M, days 30" "≤ 0.3" "$work/5m.log" 30 plogds yardstick
compare "2M plays of titles played once, stamps shuffled" "≤ 1.5" "$work/once.log" $all \
  plogds yardstick
if [ -n "$windows" ]; then
  compare "Windows build under Wine, 5M / 1M all days" "≤ 1.3" "$work/5m.log" $all \
    plogds_wine plogds
fi
compare_logs "crafted colliding log, 1M / 100k, all days" "≤ 2.0" "$work/crafted.log" \
  "$work/ordinary.log"

echo
echo "| case | median | median | ratio | target |"
echo "|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
awk -v p="$peak_5m" 'BEGIN { printf "| peak memory, 5M / 1M | %.1f MiB (plogds) | | | ≤ 100 MiB |\n", p / 1024 }'
