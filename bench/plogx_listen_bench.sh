#!/bin/sh
# Benchmark of plogx on a listen log beside the play log of the same plays:
# bin/listen_log_pair writes a listen log of LISTENS listens of TITLES tracks
# (a begin of about 530 bytes, an end, a pause and a resume in one listen of
# five) and the play log the recorder writes beside it; then, in turn, five
# rounds of `plogx --format csv` of each to a file through standard output.
# The figures are medians of wall time and peak memory (from /usr/bin/time),
# and the ratio of the listen log's median to the play log's.
#
#   bench/plogx_listen_bench.sh LINUX_BUILD [LISTENS TITLES]
#
# LINUX_BUILD holds bin/plogx and bin/listen_log_pair. Files go to a temporary
# folder that is removed at the end (about 850 MB for 1,000,000 listens).
set -eu

[ $# -ge 1 ] || { echo "usage: $0 LINUX_BUILD [LISTENS TITLES]" >&2; exit 2; }
bin=$(cd "$1" && pwd)/bin
listens=${2:-1000000}
titles=${3:-200000}
for program in plogx listen_log_pair; do
  [ -x "$bin/$program" ] || { echo "no $bin/$program: build it first" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# The listens are written in UTC; the play log's local times are read alike.
export TZ=UTC

median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

"$bin/listen_log_pair" "$work/listen.log" "$work/play.log" "$listens" "$titles"
echo "listen log: $listens listens, $(wc -c <"$work/listen.log") bytes;" \
  "play log: $(wc -c <"$work/play.log") bytes"

run() {  # name log: appends "wall peak" to $work/name
  /usr/bin/time -f '%e %M' -o "$work/time" "$bin/plogx" --format csv "$2" >"$work/$1.csv" \
    2>"$work/err" || { echo "$1 failed:"; cat "$work/err"; exit 1; }
  cat "$work/time" >>"$work/$1"
}

for round in 1 2 3 4 5; do
  run play "$work/play.log"
  run listen "$work/listen.log"
done

base=$(median $(cut -d' ' -f1 "$work/play"))
for name in play listen; do
  wall=$(median $(cut -d' ' -f1 "$work/$name"))
  peak=$(median $(cut -d' ' -f2 "$work/$name"))
  awk -v l="plogx --format csv $name.log" -v w="$wall" -v p="$peak" -v b="$base" \
    -v r="$listens" 'BEGIN {
    printf "%-32s %7.2f s %6.2fx play log %11.0f plays/s %8.1f MiB peak\n", l, w, w / b,
           r / (w > 0 ? w : 0.01), p / 1024 }'
done
echo "csv written: play log $(wc -c <"$work/play.csv") bytes," \
  "listen log $(wc -c <"$work/listen.csv") bytes"
