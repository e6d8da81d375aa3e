#!/bin/sh
# Standard output and standard error of the three programs pointed at the play
# log from a shell, as a user's redirection would: nothing lands in the log.
# Under Wine the programs get the shell's descriptors as they are, a handle
# whose identity Windows' usual call cannot read.
#
#   streams_into_log.sh BIN_FOLDER EXE_SUFFIX [RUNNER...]   (EXE_SUFFIX - for none)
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

# One record: 2026-01-01 12:00:00, "A - B".
printf '\312\163\212\050\005A - B' >play.log
cp play.log expected.log
ln play.log other-name.log

# check NAME EXPECTED_CODE EXPECTED_OUT EXPECTED_ERR -- the run's outcome in
# code, out and err, the log compared byte for byte.
check() {
  name=$1 want_code=$2 want_out=$3 want_err=$4
  if [ "$code" != "$want_code" ]; then
    echo "FAILED: $name: exit code $code, expected $want_code"; failures=$((failures + 1))
  fi
  if ! cmp -s play.log expected.log; then
    echo "FAILED: $name: the play log changed:"; od -c play.log | head -5
    failures=$((failures + 1)); cp expected.log play.log
  fi
  if [ -n "$want_out" ] && [ "$(cat out)" != "$want_out" ]; then
    echo "FAILED: $name: standard output: $(cat out)"; failures=$((failures + 1))
  fi
  if [ -n "$want_err" ] && [ "$(cat err)" != "$want_err" ]; then
    echo "FAILED: $name: standard error: $(cat err)"; failures=$((failures + 1))
  fi
  rm -f out err
}

"$@" "$bin/plogds$suffix" play.log top.txt 10 0 >>play.log 2>err; code=$?
check "plogds >> play.log" 254 "" \
  "plogds: standard output leads into the play log play.log; nothing was written"
"$@" "$bin/plogds$suffix" play.log top.txt 10 0 2>>play.log >out; code=$?
check "plogds 2>> play.log" 254 \
  "plogds: standard error leads into the play log play.log; nothing was written" ""
"$@" "$bin/plogds$suffix" other-name.log top.txt 10 0 >>play.log 2>err; code=$?
check "plogds, the log by another name" 254 "" \
  "plogds: standard output leads into the play log other-name.log; nothing was written"
"$@" "$bin/plogds$suffix" play.log top.txt 10 0 >out 2>err; code=$?
check "plogds > out" 0 "" ""
[ -s top.txt ] || { echo "FAILED: plogds > out wrote no report"; failures=$((failures + 1)); }

"$@" "$bin/plogx$suffix" play.log >>play.log 2>err; code=$?
check "plogx >> play.log" 3 "" "plogx: will not write standard output: it is the play log play.log"
"$@" "$bin/plogx$suffix" play.log 2>>play.log >out; code=$?
check "plogx 2>> play.log" 3 \
  "plogx: standard error leads into the play log play.log; nothing was written" ""
"$@" "$bin/plogx$suffix" -o export.csv play.log >>play.log 2>err; code=$?
check "plogx -o export.csv >> play.log" 0 "" ""
[ -s export.csv ] || { echo "FAILED: plogx -o wrote no export"; failures=$((failures + 1)); }

# The recorder is refused before it makes anything, no stop event and no
# now-playing file; one that starts anyway is ended by the time-out.
export XDG_RUNTIME_DIR="$folder/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
timeout 60 "$@" "$bin/plogd$suffix" np.txt "Now: " " *" idle play.log 2>>play.log >out; code=$?
check "plogd 2>> play.log" 255 \
  "plogd: standard error leads into the play log play.log; nothing was written" ""
timeout 60 "$@" "$bin/plogd$suffix" np.txt "Now: " " *" idle play.log >>play.log 2>err; code=$?
check "plogd >> play.log" 255 "" \
  "plogd: standard output leads into the play log play.log; nothing was written"
[ -e np.txt ] && { echo "FAILED: plogd made the now-playing file"; failures=$((failures + 1)); }

[ $failures -eq 0 ] && echo "every stream into the play log was refused"
[ $failures -eq 0 ]
