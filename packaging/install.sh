#!/bin/sh
# Installs plog from the folder this script is in, and does nothing else:
#   the programs      into PREFIX/bin,
#   the manual pages  into PREFIX/share/man/man1,
#   the systemd user unit plogd.service, its ExecStart naming PREFIX/bin/plogd,
#     into PREFIX/lib/systemd/user for PREFIX /usr/local (every user's units),
#     into ~/.config/systemd/user for any other PREFIX (your own units).
# No unit is enabled or started, and nothing outside those folders is touched.
#
#   ./install.sh [--prefix PREFIX]       PREFIX: an absolute path, ~/.local if not given
set -eu

usage() {
  echo "usage: $0 [--prefix PREFIX]   (an absolute path; without it: \$HOME/.local)" >&2
  exit 2
}

case $# in
  0) prefix=${HOME:?HOME is not set}/.local ;;
  1) case $1 in --prefix=?*) prefix=${1#--prefix=} ;; *) usage ;; esac ;;
  2) [ "$1" = --prefix ] || usage; prefix=$2 ;;
  *) usage ;;
esac
case $prefix in
  /*) ;;
  *) echo "install.sh: the prefix must be an absolute path: $prefix" >&2; exit 2 ;;
esac
# The unit names plogd in double quotes (a blank is fine there, and % is
# doubled); these bytes could not be written there as they are.
case $prefix in
  *[\"\\\$\`]* | *'
'*)
    echo "install.sh: a prefix with \", \\, \$, \` or a line end cannot be named in a unit" >&2
    exit 2
    ;;
esac
prefix=${prefix%/}
[ -n "$prefix" ] || prefix=/

here=$(cd "$(dirname "$0")" && pwd)
case $prefix in
  /usr/local) unit_folder=$prefix/lib/systemd/user ;;
  *) unit_folder=${XDG_CONFIG_HOME:-${HOME:?HOME is not set}/.config}/systemd/user ;;
esac

install -d "$prefix/bin" "$prefix/share/man/man1" "$unit_folder"
for program in "$here"/bin/*; do
  install -m 755 "$program" "$prefix/bin/"
  echo "installed $prefix/bin/${program##*/}"
done
for page in "$here"/share/man/man1/*; do
  install -m 644 "$page" "$prefix/share/man/man1/"
  echo "installed $prefix/share/man/man1/${page##*/}"
done

plogd=$(printf '%s' "$prefix/bin/plogd" | sed 's/%/%%/g')
unit=$unit_folder/plogd.service
awk -v plogd="\"$plogd\"" '
  index($0, "ExecStart=/usr/local/bin/plogd ") == 1 { $0 = "ExecStart=" plogd substr($0, 31) }
  { print }
' "$here/lib/systemd/user/plogd.service" >"$unit.new"
chmod 644 "$unit.new"
mv "$unit.new" "$unit"
echo "installed $unit"
echo "to start the recorder now and with every session that starts graphical-session.target:"
echo "  systemctl --user daemon-reload && systemctl --user enable --now plogd"
