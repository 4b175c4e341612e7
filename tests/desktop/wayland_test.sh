#!/bin/bash
# wayland_test.sh LAUNCHER ACTIVATION_TOKEN: a second start on Wayland brings the running
# launcher forward. Under a headless sway, with a foreign window holding the focus, the second
# start gets a token as from a desktop's launcher and hands it over; sway then gives the first
# window the focus, or marks it urgent, as its focus_on_window_activation says. The focus is read
# from sway itself.
set -euo pipefail
. "$(dirname -- "${BASH_SOURCE[0]}")/scratch.sh"
launcher=$1
token_helper=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/derlastor-wayland-XXXXXX")
pids=()
sway=''
cleanup() {
    # The compositor last (see the end of each round).
    for pid in ${pids[@]+"${pids[@]}"}; do
        [ "$pid" = "$sway" ] || kill "$pid" 2>/dev/null || true
    done
    for pid in ${pids[@]+"${pids[@]}"}; do
        [ "$pid" = "$sway" ] || wait "$pid" 2>/dev/null || true
    done
    if [ -n "$sway" ]; then
        kill "$sway" 2>/dev/null || true
        wait "$sway" 2>/dev/null || true
    fi
    remove_scratch "$scratch"
}
trap cleanup EXIT
fail() {
    echo "wayland_test: $*" >&2
    [ -f "$scratch/sway.log" ] && tail -20 "$scratch/sway.log" >&2
    exit 1
}

# sway refuses to run as root; then it runs as nobody, and the launchers, as root, still reach
# its sockets.
as_compositor=()
if [ "$(id -u)" -eq 0 ]; then
    as_compositor=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

# The compositor must reach its folders inside the scratch folder.
chmod 711 "$scratch"
runtime="$scratch/runtime"
mkdir -m 700 "$runtime" "$scratch/sway-home"
[ "${#as_compositor[@]}" -eq 0 ] || chown nobody:nogroup "$runtime" "$scratch/sway-home"

tree() {
    swaymsg -s "$ipc" -t get_tree
}

# Prints "focused" or "urgent" or nothing for the window of process $1.
state_of() {
    tree | /usr/bin/python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(node):
    if node.get("pid") == pid:
        print("focused" if node.get("focused") else "urgent" if node.get("urgent") else "shown")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}

wait_for() { # what pid state
    for _ in $(seq 600); do
        [ "$(state_of "$2")" = "$3" ] && return 0
        sleep 0.1
    done
    fail "$1: the window of $2 is '$(state_of "$2")', not $3"
}

start_launcher() { # home, then more environment
    local home="$scratch/$1"
    shift
    mkdir -p "$home"
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$runtime/wayland-1" \
        QT_QPA_PLATFORM=wayland LANG=de_DE.UTF-8 ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
        "$@" "$launcher" >"$home.log" 2>&1 &
    started=$!
}

# Debian 13's sway (1.10) honours only tokens of the programs it launched itself; one a client
# asked for leaves the window to the launcher's own fallback, urgent. Debian 12's (1.7) takes it.
honoured=focused
version=$(sway --version | sed -n 's/^sway version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
read -r major minor <<<"${version:-1 7}"
if [ "$major" -gt 1 ] || [ "$minor" -ge 10 ]; then
    honoured=urgent
fi

for policy in focus urgent; do
    # No XWayland: it would take an X display number that other tests' X servers may want.
    printf 'xwayland disable\nfocus_on_window_activation %s\n' "$policy" >"$scratch/config"
    chmod 644 "$scratch/config"
    rm -f "$runtime"/*
    env -i PATH=/usr/bin:/bin HOME="$scratch/sway-home" XDG_RUNTIME_DIR="$runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        ${as_compositor[@]+"${as_compositor[@]}"} sway -c "$scratch/config" >"$scratch/sway.log" 2>&1 &
    sway=$!
    pids+=("$sway")
    ipc=
    for _ in $(seq 300); do
        ipc=$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
        [ -n "$ipc" ] && [ -S "$runtime/wayland-1" ] && break
        kill -0 "$sway" 2>/dev/null || fail "sway did not start"
        sleep 0.1
    done
    [ -n "$ipc" ] || fail "sway opened no socket"

    start_launcher first
    first=$started
    pids+=("$first")
    wait_for "$policy: first start" "$first" focused
    start_launcher foreign
    foreign=$started
    pids+=("$foreign")
    wait_for "$policy: a foreign window" "$foreign" focused

    token=$(env -i XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$runtime/wayland-1" "$token_helper")
    start_launcher first XDG_ACTIVATION_TOKEN="$token"
    second=$started
    status=0
    wait "$second" || status=$?
    [ "$status" -eq 0 ] || fail "$policy: the second start ended with $status: $(tail -20 "$scratch/first.log")"
    if [ "$policy" = focus ]; then
        wait_for "$policy: after the second start" "$first" "$honoured"
    else
        wait_for "$policy: after the second start" "$first" urgent
    fi
    kill -0 "$first" "$foreign" 2>/dev/null || fail "$policy: a launcher went away"

    # The launchers before their compositor: one that loses it ends at once, and the "stoppen"
    # of its quit would write into its data folder while the folder is being removed.
    kill "$first" "$foreign"
    wait "$first" "$foreign" 2>/dev/null || true
    kill "$sway"
    wait "$sway" 2>/dev/null || true
    pids=()
done
echo "wayland_test: the running launcher came forward (focus) and asked for attention (urgent)"
