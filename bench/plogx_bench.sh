#!/bin/sh
# Benchmark of plogx beside plogds on one realistic play log of 5,000,000
# records and 1,000,000 distinct titles: plogds counting every play (topsize
# 100); plogx --format csv to standard output into a file, and with -o over an
# older export (which waits until the new one is on the disk before it takes
# the old one's place); plogx --format html with -o. They run in turn, five
# rounds; the figures are medians of wall time and peak memory (from
# /usr/bin/time), and the ratios of the medians to plogds'.
#
#   bench/plogx_bench.sh LINUX_BUILD GENLOG [RECORDS TITLES]
#
# LINUX_BUILD holds bin/plogx and bin/plogds; GENLOG is the play-log generator
# script (a Python program: GENLOG OUT RECORDS TITLES). Files go to a
# temporary folder that is removed at the end.
set -eu

[ $# -ge 2 ] || { echo "usage: $0 LINUX_BUILD GENLOG [RECORDS TITLES]" >&2; exit 2; }
bin=$(cd "$1" && pwd)/bin
genlog=$2
records=${3:-5000000}
titles=${4:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

log=$work/play.log
python3 "$genlog" "$log" "$records" "$titles"
echo "log: $records records, $titles distinct titles, $(wc -c <"$log") bytes"

run() {  # name output command...: appends "wall peak" to $work/name
  name=$1 output=$2
  shift 2
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$output" 2>"$work/err" ||
    { echo "$name failed:"; cat "$work/err"; exit 1; }
  cat "$work/time" >>"$work/$name"
}

: >"$work/history.csv"
for round in 1 2 3 4 5; do
  run plogds /dev/null "$bin/plogds" "$log" "$work/top.txt" 100 2147483647
  rm -f "$work/stdout.csv"
  run stdout "$work/stdout.csv" "$bin/plogx" --code-page 437 "$log"
  run csv /dev/null "$bin/plogx" --code-page 437 -o "$work/history.csv" "$log"
  run html /dev/null "$bin/plogx" --format html --code-page 437 -o "$work/history.html" "$log"
done

base=$(median $(cut -d' ' -f1 "$work/plogds"))
for name in plogds stdout csv html; do
  wall=$(median $(cut -d' ' -f1 "$work/$name"))
  peak=$(median $(cut -d' ' -f2 "$work/$name"))
  case $name in
    plogds) label="plogds (every play, topsize 100)" ;;
    stdout) label="plogx --format csv >FILE" ;;
    csv) label="plogx --format csv -o OLD-FILE" ;;
    html) label="plogx --format html" ;;
  esac
  awk -v l="$label" -v w="$wall" -v p="$peak" -v b="$base" -v r="$records" 'BEGIN {
    printf "%-34s %7.2f s %6.2fx plogds %11.0f records/s %8.1f MiB peak\n", l, w, w / b,
           r / (w > 0 ? w : 0.01), p / 1024 }'
done
echo "csv written: $(wc -c <"$work/history.csv") bytes; page: $(wc -c <"$work/history.html") bytes"
