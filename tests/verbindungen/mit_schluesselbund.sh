#!/bin/sh
# Runs a test program against a real credential store: a private session bus with a fresh,
# unlocked keyring in a throw-away home folder. Exit code 77 (skipped) where the tools are missing.
set -u
prog="$1"
for t in dbus-run-session gnome-keyring-daemon timeout; do
    command -v "$t" >/dev/null 2>&1 || { echo "skipped: $t not installed"; exit 77; }
done
heim=$(mktemp -d) || exit 1
trap 'rm -rf "$heim"' EXIT
export HOME="$heim" XDG_DATA_HOME="$heim/data" XDG_CONFIG_HOME="$heim/config" XDG_RUNTIME_DIR="$heim/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
timeout 300 dbus-run-session -- sh -c '
    printf %s keyring-unlock | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || exit 77
    exec "$0"' "$prog"
