#!/bin/sh
# Benchmark of plogds: generates realistic play logs and runs plogds on them,
# printing records per second and peak memory (median of 3 runs).
#
#   bench/plogds_bench.sh LINUX_BUILD [WINDOWS_BUILD]
#
# LINUX_BUILD holds bin/plogds and bin/play_log_generator (the generator
# always runs natively). With WINDOWS_BUILD, bin/plogds.exe is measured too,
# under Wine through cmake/wine-run; there the figure is wall time, and the
# peak memory is that of the Wine process, the program's own heap included.
# Logs go to a temporary folder that is removed at the end.
set -eu

[ $# -ge 1 ] || { echo "usage: $0 LINUX_BUILD [WINDOWS_BUILD]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
linux=$(cd "$1" && pwd)
windows=
[ $# -ge 2 ] && windows=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# median of three numbers
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

# measure LABEL RECORDS LOG PROGRAM...: three runs of PROGRAM LOG REPORT 100 2147483647
measure() {
  label=$1 records=$2 log=$3
  shift 3
  walls= peaks=
  for run in 1 2 3; do
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" "$log" "$work/top.txt" 100 2147483647 \
      >"$work/out" 2>&1 || { echo "$label: plogds failed:"; cat "$work/out"; exit 1; }
    grep -q "that's all folks" "$work/out" || { echo "$label: run incomplete"; exit 1; }
    read -r wall peak <"$work/time"
    walls="$walls $wall" peaks="$peaks $peak"
  done
  wall=$(median $walls)
  peak=$(median $peaks)
  awk -v l="$label" -v r="$records" -v w="$wall" -v p="$peak" 'BEGIN {
    printf "%-34s %9.2f s %12.0f records/s %8.1f MB peak\n", l, w, r / (w > 0 ? w : 0.01), p / 1024 }'
}

for size in "1000000 100000" "5000000 1000000"; do
  set -- $size
  records=$1 titles=$2
  log="$work/play-$records.log"
  "$linux/bin/play_log_generator" "$log" "$records" "$titles"
  bytes=$(wc -c <"$log")
  echo "log: $records records, $titles distinct titles, $bytes bytes"
  measure "  Linux" "$records" "$log" "$linux/bin/plogds"
  if [ -n "$windows" ]; then
    "$here/../cmake/wine-run" --prefix "$windows/wine-prefix" --warm
    measure "  Windows build under Wine" "$records" "$log" \
      "$here/../cmake/wine-run" --prefix "$windows/wine-prefix" "$windows/bin/plogds.exe"
  fi
  rm -f "$log"
done
[ -z "$windows" ] || "$here/../cmake/wine-run" --prefix "$windows/wine-prefix" --stop
