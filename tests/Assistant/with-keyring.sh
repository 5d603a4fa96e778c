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
"$@"
