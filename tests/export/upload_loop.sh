#!/bin/bash
# The weekly upload script of docs/exports.md, run as written, with stand-ins
# for curl (which refuses the batches it is told to) and sleep: three weeks of
# plays, a refused batch in the first, and every listen reaches the service
# exactly once.
#
#   tests/export/upload_loop.sh PLOGX
set -eu

plogx=$1
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The block after the marker line, between its fences.
awk '/^<!-- the weekly upload -->$/ { found = 1; next }
     found && /^```/ { if (inside) exit; inside = 1; next }
     inside { print }' "$here/../../docs/exports.md" >"$work/upload"
[ -s "$work/upload" ] || { echo "FAILED: no weekly upload in docs/exports.md"; exit 1; }

export HOME=$work/home
mkdir -p "$HOME/.local/share/plog" "$HOME/.config" "$work/bin" "$work/sent"
echo 'Authorization: Token T' >"$HOME/.config/listenbrainz-header"
ln -s "$(cd "$(dirname "$plogx")" && pwd)/$(basename "$plogx")" "$work/bin/plogx"
printf '#!/bin/sh\n' >"$work/bin/sleep"
# curl: keeps each payload of a call not in $REFUSE (blank-separated call
# numbers of this week), refuses the others as the service's 400 would.
cat >"$work/bin/curl" <<'CURL'
#!/bin/sh
calls=$(($(cat "$WORK/calls" 2>/dev/null || echo 0) + 1))
echo $calls >"$WORK/calls"
payload=
while [ $# -gt 0 ]; do
  [ "$1" = --data-binary ] && payload=${2#@}
  [ "$1" = -H ] && [ "$2" = "@$HOME/.config/listenbrainz-header" ] && header=yes
  shift
done
[ "${header-}" = yes ] || { echo "curl: no token" >&2; exit 2; }
case " $REFUSE " in
  *" $calls "*) echo "curl: (22) The requested URL returned error: 400" >&2; exit 22 ;;
esac
cp "$payload" "$WORK/sent/$(date +%s%N)-$calls.json"
echo '{"status": "ok"}'
CURL
chmod +x "$work/bin/curl" "$work/bin/sleep"
export PATH=$work/bin:$PATH WORK=$work TZ=UTC

failed=0
# week PLAYS REFUSE EXPECTED_STATUS: the log grows to PLAYS plays, then the upload runs.
week() {
  python3 "$here/export_check.py" grow-log "$HOME/.local/share/plog/play.log" "$1"
  rm -f "$work/calls"
  status=0
  REFUSE=$2 sh "$work/upload" 2>"$work/err" || status=$?
  if [ $status != "$3" ]; then
    echo "FAILED: week of $1 plays: status $status, expected $3"; cat "$work/err"; failed=1
  fi
}
week 2500 2 1
grep -q '^ListenBrainz refused 1000 listens; they are sent again next time$' "$work/err" ||
  { echo "FAILED: the refused batch was not told:"; cat "$work/err"; failed=1; }
week 2800 "" 0
[ -s "$work/err" ] && { echo "FAILED: standard error:"; cat "$work/err"; failed=1; }
week 2800 "" 0
[ -e "$work/calls" ] && { echo "FAILED: a week without plays sent something"; failed=1; }
python3 "$here/export_check.py" check-sent "$HOME/.local/share/plog/play.log" "$work/sent" ||
  failed=1
exit $failed
