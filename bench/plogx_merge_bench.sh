#!/bin/sh
# Benchmark of plogx merging several play logs into one history against
# reading each alone: four play logs of RECORDS records each (four machines:
# different titles, plays interleaved over the same five years), each
# exported alone with plogx --format csv to standard output, and the four
# given together. Standard output is the null device: a file of the merged
# 400 MB meets the kernel's limits of unwritten pages, which four files of a
# quarter of it do not, and that wait is the disk's, not the merge's. They run
# in turn, five rounds; the figures are medians of wall time and peak memory
# (from /usr/bin/time), and the ratio of the merged run's median to the sum of
# the four single medians.
#
#   bench/plogx_merge_bench.sh LINUX_BUILD GENLOG [RECORDS TITLES]
#
# LINUX_BUILD holds bin/plogx; GENLOG is the play-log generator script (a
# Python program: GENLOG OUT RECORDS TITLES YEARS SEED). Files go to a
# temporary folder that is removed at the end.
set -eu

[ $# -ge 2 ] || { echo "usage: $0 LINUX_BUILD GENLOG [RECORDS TITLES]" >&2; exit 2; }
bin=$(cd "$1" && pwd)/bin
genlog=$2
records=${3:-1000000}
titles=${4:-250000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

for machine in 1 2 3 4; do
  python3 "$genlog" "$work/play$machine.log" "$records" "$titles" 5 "$machine"
done
echo "logs: 4 x $records records, $titles distinct titles each, $(cat "$work"/play*.log | wc -c) bytes"

run() {  # name command...: appends "wall peak" to $work/name
  name=$1
  shift
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
    { echo "$name failed:"; cat "$work/err"; exit 1; }
  cat "$work/time" >>"$work/$name"
}

for round in 1 2 3 4 5; do
  for machine in 1 2 3 4; do
    run "alone$machine" "$bin/plogx" --code-page 437 "$work/play$machine.log"
  done
  run merged "$bin/plogx" --code-page 437 "$work/play1.log" "$work/play2.log" \
    "$work/play3.log" "$work/play4.log"
done
rows=$(($("$bin/plogx" --code-page 437 "$work"/play[1-4].log | wc -l) - 1))

sum=0
for machine in 1 2 3 4; do
  wall=$(median $(cut -d' ' -f1 "$work/alone$machine"))
  peak=$(median $(cut -d' ' -f2 "$work/alone$machine"))
  sum=$(awk -v s="$sum" -v w="$wall" 'BEGIN { printf "%.3f", s + w }')
  awk -v l="plogx --format csv play$machine.log" -v w="$wall" -v p="$peak" 'BEGIN {
    printf "%-40s %7.2f s %8.1f MiB peak\n", l, w, p / 1024 }'
done
wall=$(median $(cut -d' ' -f1 "$work/merged"))
peak=$(median $(cut -d' ' -f2 "$work/merged"))
awk -v s="$sum" 'BEGIN { printf "%-40s %7.2f s\n", "sum of the four alone", s }'
awk -v w="$wall" -v p="$peak" -v s="$sum" 'BEGIN {
  printf "%-40s %7.2f s %8.1f MiB peak %6.2fx the sum (target <= 1.2)\n",
         "plogx --format csv of the four merged", w, p / 1024, w / s }'
echo "merged rows: $rows"
