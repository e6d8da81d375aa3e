#!/bin/bash
# plogx's CSV, scrobbler log and listens of a generated log, each read back by
# a real parser (Python's csv and json modules) and matched with the plays of
# the log; then the same of a listen log that listen_lines writes, each field
# of every listen matched with what Python's json reads in the listen log.
#
#   tests/export/exports_by_python.sh PLOGX LISTEN_LINES
set -eu

plogx=$1
listen_lines=$2
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/export_check.py" make-log "$work/play.log" "$work/expected.json"
failed=0
for format in csv scrobbler listenbrainz; do
  TZ=UTC "$plogx" --format $format --code-page 437 -o "$work/$format" "$work/play.log"
  check=check-$format
  [ $format = listenbrainz ] && check=check-listens
  python3 "$here/export_check.py" $check "$work/play.log" "$work/$format" || failed=1
done
"$listen_lines" listens >"$work/listen.log"
for format in csv scrobbler listenbrainz taken; do
  options=(--format $format --all-plays)
  [ $format = taken ] && options=(--format listenbrainz)
  "$plogx" "${options[@]}" --code-page 437 -o "$work/listen-$format" "$work/listen.log" 2>/dev/null
  python3 "$here/export_check.py" check-listen-log $format "$work/listen.log" \
    "$work/listen-$format" || failed=1
done
exit $failed
