#!/bin/sh
# Runs a program with an unlocked keyring daemon on the current (private) D-Bus
# session, in a home folder of its own: the daemon keeps its keyrings there.
set -e
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'zorvek-test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
# The daemon claims its bus name only after it has returned; a program asking
# before then would have D-Bus start a second, locked daemon.
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
  tries=$((tries + 1))
  [ "$tries" -le 200 ] || { echo "the keyring daemon did not come up" >&2; exit 1; }
  sleep 0.05
done
"$@"
