#!/bin/bash
# Opens a page made by plogx --format html in headless Chromium (Debian's
# chromium), once: from the rendered DOM, the headline figures and the top
# rows must be those of the log; from a screenshot at a phone's width, the
# charts must be drawn (not a blank page).
#
#   tests/export/page_in_chromium.sh PLOGX
#
# The log is made here by a generator that counts its own plays. Ends with 77
# (a skip for CTest) when chromium or python3 is missing.
set -eu

plogx=$1
for tool in chromium python3; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/export_check.py" make-log "$work/play.log" "$work/expected.json"
TZ=UTC "$plogx" --format html --code-page 437 -o "$work/page.html" "$work/play.log"

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile"
       --window-size=412,2200 --hide-scrollbars)
# Chromium's sandbox refuses root; it stays on for everybody else.
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
chromium "${flags[@]}" --dump-dom --screenshot="$work/page.png" "file://$work/page.html" \
  >"$work/dom.html" 2>"$work/chromium.log" || { cat "$work/chromium.log"; exit 1; }

python3 "$here/export_check.py" check-page "$work/expected.json" "$work/dom.html" "$work/page.png"
