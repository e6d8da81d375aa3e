#!/bin/bash
# plogx --format listenbrainz on a generated log, each line parsed by a real
# JSON parser (Python's json) and matched with the plays of the log.
#
#   tests/export/listens_as_json.sh PLOGX
set -eu

plogx=$1
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/export_check.py" make-log "$work/play.log" "$work/expected.json"
TZ=UTC "$plogx" --format listenbrainz --code-page 437 -o "$work/listens.jsonl" "$work/play.log"
python3 "$here/export_check.py" check-listens "$work/play.log" "$work/listens.jsonl"
