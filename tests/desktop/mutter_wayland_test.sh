#!/bin/bash
# mutter_wayland_test.sh LAUNCHER ACTIVATION_TOKEN: the launcher natively on GNOME's mutter,
# headless on Wayland: it runs, the compositor hands out an activation token, and a second start
# with it hands over and ends with 0 while the first goes on. (Without gnome-shell nothing reads
# where the focus went.)
set -euo pipefail
. "$(dirname -- "${BASH_SOURCE[0]}")/scratch.sh"
launcher=$1
token_helper=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/derlastor-mutter-XXXXXX")
pids=()
cleanup() {
    for pid in ${pids[@]+"${pids[@]}"}; do kill "$pid" 2>/dev/null || true; done
    for pid in ${pids[@]+"${pids[@]}"}; do wait "$pid" 2>/dev/null || true; done
    remove_scratch "$scratch"
}
trap cleanup EXIT
fail() {
    echo "mutter_wayland_test: $*" >&2
    tail -20 "$scratch/mutter.log" >&2
    exit 1
}
export XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
unset DISPLAY
mutter --headless --virtual-monitor 1920x1080 --wayland --no-x11 --wayland-display derlastor-mutter \
    >"$scratch/mutter.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
    [ -S "$XDG_RUNTIME_DIR/derlastor-mutter" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/derlastor-mutter" ] || fail "mutter did not start"
export WAYLAND_DISPLAY=derlastor-mutter QT_QPA_PLATFORM=wayland

"$launcher" >"$scratch/first.log" 2>&1 &
first=$!
pids+=("$first")
# Up once its instance channel answers: a start meanwhile would be a first one itself.
sleep 3
kill -0 "$first" 2>/dev/null || fail "the launcher did not run on Wayland: $(cat "$scratch/first.log")"
token=$("$token_helper") || fail "mutter handed out no activation token"
[ -n "$token" ] || fail "mutter handed out an empty token"
XDG_ACTIVATION_TOKEN=$token timeout 60 "$launcher" >"$scratch/second.log" 2>&1 ||
    fail "the second start failed: $(cat "$scratch/second.log")"
sleep 1
kill -0 "$first" 2>/dev/null || fail "the first launcher ended"
echo "mutter_wayland_test: second start handed over"
