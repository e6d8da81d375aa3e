#!/bin/sh
# `plogx big.log | head`: a reader that stops early ends plogx with 0 and no
# message, on both targets; a standard output that refuses for another reason
# (a full disk) is still an error with its line.
#
#   plogx_stops_early.sh BIN_FOLDER EXE_SUFFIX [RUNNER...]   (EXE_SUFFIX - for none)
#
# RUNNER: what starts a program of BIN_FOLDER (cmake/wine-run --prefix DIR).
set -u
bin=$1 suffix=$2
[ "$suffix" = - ] && suffix=
shift 2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# 131,072 records of 2026-01-01 12:00:00, "A - B": some 8 MB of CSV, far more
# than a pipe holds.
printf '\000\140\041\134\005A - B' >play.log
for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17; do cat play.log play.log >twice; mv twice play.log; done

for format in csv scrobbler listenbrainz; do
  { "$@" "$bin/plogx$suffix" --format $format play.log 2>err; echo $? >code; } | head -c 100 >head
  [ "$(cat code)" = 0 ] || fail "$format | head: exit code $(cat code)"
  [ -s err ] && fail "$format | head: standard error: $(cat err)"
  [ "$(wc -c <head)" -eq 100 ] || fail "$format | head: the reader got $(wc -c <head) bytes"
  { "$@" "$bin/plogx$suffix" --help 2>err; echo $? >code; } | head -c 1 >head
  [ "$(cat code)" = 0 ] || fail "--help | head: exit code $(cat code)"
done

if [ -w /dev/full ]; then
  "$@" "$bin/plogx$suffix" play.log >/dev/full 2>err; code=$?
  [ $code = 3 ] || fail ">/dev/full: exit code $code"
  case $(cat err) in
    "plogx: cannot write standard output: "*) ;;
    *) fail ">/dev/full: standard error: $(cat err)" ;;
  esac
fi

[ $failures -eq 0 ] && echo "every reader that stopped early ended plogx quietly"
[ $failures -eq 0 ]
