#!/bin/bash
# Opens a page made by plogx --format html in headless Chromium (Debian's
# chromium) twice: at a desktop's width in the light scheme, and at a phone's
# width (390 pixels) in the dark scheme; in both, ranges of days are chosen in
# the page's form (each year, three months, one day, days without plays).
# page_measure.js, added to a copy of the page, measures each period and range
# as laid out: no title on more than two lines, no text under 12 pixels, no
# axis or calendar label over another. From the DOM the figures, the top rows,
# each year's plays and the ranges' figures and top lists must be those of the
# log, and a year chosen as a range must show what the year's own section
# shows; the screenshots must show the charts (not a blank page).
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
# The measuring script goes right before the page's end, after the page's own.
python3 - "$work/page.html" "$here/page_measure.js" "$work/measured.html" <<'END'
import sys
page, script = open(sys.argv[1]).read(), open(sys.argv[2]).read()
open(sys.argv[3], 'w').write(page.replace('</body>', '<script>\n' + script + '</script>\n</body>'))
END

checks=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["checks"])' \
  "$work/expected.json")
# Chromium's windows are at least 500 pixels wide, so the phone's width is a
# frame's, in a page that takes its findings.
cat >"$work/phone-frame.html" <<END
<!DOCTYPE html><html><body style="margin:0"><iframe src="measured.html#check=$checks" width="390"
height="2400" style="border:0; display:block"></iframe></body></html>
END

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile" --hide-scrollbars
       --allow-file-access-from-files)
# Chromium's sandbox refuses root; it stays on for everybody else.
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
view() {  # name file width address extra-flags...
  local name=$1 file=$2 width=$3 address=$4
  shift 4
  chromium "${flags[@]}" "$@" --window-size="$width,2400" --dump-dom \
    --screenshot="$work/$name.png" "file://$work/$file$address" \
    >"$work/$name.html" 2>"$work/chromium.log" || { cat "$work/chromium.log"; exit 1; }
}
view desktop measured.html 1280 "#check=$checks"
view phone phone-frame.html 500 '' --force-dark-mode

python3 "$here/export_check.py" check-page "$work/expected.json" \
  "$work/desktop.html" "$work/desktop.png" "$work/phone.html" "$work/phone.png"
