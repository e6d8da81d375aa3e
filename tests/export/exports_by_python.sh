#!/bin/bash
# plogx's CSV, scrobbler log and listens of a generated log, each read back by
# a real parser (Python's csv and json modules) and matched with the plays of
# the log.
#
#   tests/export/exports_by_python.sh PLOGX
set -eu

plogx=$1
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
exit $failed
