#!/bin/sh
# Installs plog from the folder this script is in, and does nothing else:
#   the programs      into PREFIX/bin,
#   the manual pages  into PREFIX/share/man/man1,
#   the systemd user unit plogd.service, its ExecStart naming PREFIX/bin/plogd:
#     for a PREFIX in your home, into ~/.config/systemd/user (your own units);
#     as root (with sudo, say) for a PREFIX outside a home, where the systemd of
#     every user finds it: PREFIX/lib/systemd/user for /usr/local and /usr,
#     /etc/systemd/user for any other PREFIX;
#     as another user for a PREFIX outside your home, into ~/.config/systemd/user.
# No unit is enabled or started, and nothing outside those folders is touched.
# With DESTDIR set, every file goes below DESTDIR instead (a staged install);
# the unit still names PREFIX/bin/plogd.
#
#   ./install.sh [--prefix PREFIX]       PREFIX: an absolute path, ~/.local if not given
#   sudo ./install.sh --prefix PREFIX    for every user (sudo needs the prefix)
set -eu

usage() {
  echo "usage: $0 [--prefix PREFIX]   (an absolute path; without it: \$HOME/.local)" >&2
  exit 2
}

# Under sudo, ~/.local would be root's: the programs and the unit would reach
# no user. Only a prefix that names where they go is taken.
sudo_user=
if [ "$(id -u)" = 0 ] && [ -n "${SUDO_USER-}" ] && [ "$SUDO_USER" != root ]; then
  sudo_user=$SUDO_USER
fi

case $# in
  0)
    if [ -n "$sudo_user" ]; then
      echo "install.sh: under sudo, name the prefix for every user: sudo $0 --prefix /usr/local" \
        "(for yourself alone, without sudo: $0)" >&2
      exit 2
    fi
    prefix=${HOME:?HOME is not set}/.local
    ;;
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

# in_folder PATH FOLDER: PATH is FOLDER or lies below it.
in_folder() {
  [ -n "$2" ] && [ "$2" != / ] || return 1
  case $1/ in "${2%/}"/*) return 0 ;; esac
  return 1
}
own_home=${HOME:?HOME is not set}
sudo_home=
[ -z "$sudo_user" ] || sudo_home=$(getent passwd "$sudo_user" | cut -d: -f6)
if [ -n "$sudo_user" ] && in_folder "$prefix" "$sudo_home"; then
  echo "install.sh: $prefix is in the home of $sudo_user: install it there without sudo:" \
    "$0 --prefix $prefix" >&2
  exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
destdir=${DESTDIR-}
destdir=${destdir%/}
every_user=no
if [ "$(id -u)" = 0 ] && ! in_folder "$prefix" "$own_home"; then
  every_user=yes
  case $prefix in
    /usr/local | /usr) unit_folder=$prefix/lib/systemd/user ;;
    *) unit_folder=/etc/systemd/user ;;
  esac
else
  unit_folder=${XDG_CONFIG_HOME:-$own_home/.config}/systemd/user
fi

install -d "$destdir$prefix/bin" "$destdir$prefix/share/man/man1" "$destdir$unit_folder"
for program in "$here"/bin/*; do
  install -m 755 "$program" "$destdir$prefix/bin/"
  echo "installed $destdir$prefix/bin/${program##*/}"
done
for page in "$here"/share/man/man1/*; do
  install -m 644 "$page" "$destdir$prefix/share/man/man1/"
  echo "installed $destdir$prefix/share/man/man1/${page##*/}"
done

plogd=$(printf '%s' "$prefix/bin/plogd" | sed 's/%/%%/g')
unit=$destdir$unit_folder/plogd.service
awk -v plogd="\"$plogd\"" '
  index($0, "ExecStart=/usr/local/bin/plogd ") == 1 { $0 = "ExecStart=" plogd substr($0, 31) }
  { print }
' "$here/lib/systemd/user/plogd.service" >"$unit.new"
chmod 644 "$unit.new"
mv "$unit.new" "$unit"
echo "installed $unit"
if [ $every_user = yes ]; then
  echo "each user starts the recorder as themselves (not with sudo), now and with every session"
  echo "that starts graphical-session.target:"
else
  echo "to start the recorder now and with every session that starts graphical-session.target:"
fi
echo "  systemctl --user daemon-reload && systemctl --user enable --now plogd"
