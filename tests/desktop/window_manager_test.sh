#!/bin/bash
# window_manager_test.sh LAUNCHER WM...: the launcher under the X11 window manager WM (run on
# $DISPLAY): the window opens where it was left, to the pixel, start after start; the keyboard
# alone changes a setting in an open list without starting the game, starts and ends the game
# and quits; a second start brings the first window forward past a foreign one, or marks it as
# wanting attention.
set -euo pipefail
. "$(dirname -- "${BASH_SOURCE[0]}")/scratch.sh"
launcher=$1
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/derlastor-wm-XXXXXX")
pids=()
cleanup() {
    for pid in ${pids[@]+"${pids[@]}"}; do kill "$pid" 2>/dev/null || true; done
    for pid in ${pids[@]+"${pids[@]}"}; do wait "$pid" 2>/dev/null || true; done
    remove_scratch "$scratch"
}
trap cleanup EXIT
fail() {
    echo "window_manager_test ($1): $2" >&2
    tail -20 "$scratch/wm.log" >&2
    exit 1
}
wm=$(basename "$1")

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$XDG_CONFIG_HOME/DerLastor" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

"$@" >"$scratch/wm.log" 2>&1 &
pids+=($!)
# The manager is there once it owns the screen's selection.
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "$wm" "did not start"

# The window of process $1 titled $2, once it is mapped.
window_of() {
    local id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | tail -1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
stored() {
    sed -n 's/^Fensterposition=//p' "$XDG_CONFIG_HOME/DerLastor/DerLastor.ini" | tr -d '"'
}

# Where the frame of WINDOW stands: its client's place less the frame's left and top edge.
frame_of() {
    local x y extents left top
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^[XY]=')" || return 1
    x=$X y=$Y
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
    left=${extents%%,*}
    top=$(echo "$extents" | cut -d, -f3 | tr -d ' ')
    echo "$((x - ${left:-0})),$((y - ${top:-0}))"
}
# Until WINDOW's frame has stood still for a second (at most 20 s), after at least one.
settled() {
    local last='' now still=0
    sleep 1
    for _ in $(seq 200); do
        now=$(frame_of "$1") || now=''
        if [ -n "$now" ] && [ "$now" = "$last" ]; then
            still=$((still + 1))
            [ "$still" -ge 10 ] && return 0
        else
            still=0
        fi
        last=$now
        sleep 0.1
    done
}

printf '[General]\nFensterposition="300,200"\n' >"$XDG_CONFIG_HOME/DerLastor/DerLastor.ini"
for round in 1 2 3; do
    "$launcher" >"$scratch/launcher.log" 2>&1 &
    launcher_pid=$!
    window=$(window_of "$launcher_pid" "macOS GUI") || fail "$wm" "no window in round $round"
    # The window manager frames it, the launcher puts the frame in its place; as a player would,
    # the quit comes once the window has come to rest (on a busy machine that takes a while).
    settled "$window"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key ctrl+q
    for _ in $(seq 300); do kill -0 "$launcher_pid" 2>/dev/null || break; sleep 0.1; done
    wait "$launcher_pid" || fail "$wm" "the launcher ended with $? in round $round"
    [ "$(stored)" = 300,200 ] || fail "$wm" "round $round left the window at $(stored), not 300,200"
done

# The keyboard alone, with a stand-in emulator that runs until it is stopped.
standin=$scratch/standin
mkdir -p "$standin"
printf '#!/bin/bash\nwhile :; do sleep 0.2; done\n' >"$standin/dosbox-x"
chmod +x "$standin/dosbox-x"
log=$XDG_DATA_HOME/DerLastor/script.log
starts() { grep -c 'Emulator wird gestartet' "$log" 2>/dev/null || true; }
listed() { pgrep -f "$standin/dosbox-x" >/dev/null; }
PATH=$standin:$PATH "$launcher" >"$scratch/launcher.log" 2>&1 &
launcher_pid=$!
window=$(window_of "$launcher_pid" "macOS GUI") || fail "$wm" "no window for the keyboard"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || true
# Alt+A, open the list, pick the next size, Return: a new resolution and no game.
xdotool key alt+a alt+Down Down Return
sleep 2
grep -q 'Aufl%F6sung="\?2' "$XDG_CONFIG_HOME/DerLastor/DerLastor.ini" ||
    fail "$wm" "the list's Return did not pick the next size"
[ "$(starts)" -eq 0 ] || fail "$wm" "Return in the open list started the game"
xdotool key Return
for _ in $(seq 100); do listed && break; sleep 0.1; done
listed || fail "$wm" "Return did not start the game"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Return
for _ in $(seq 100); do listed || break; sleep 0.1; done
! listed || fail "$wm" "Return did not end the game"
xdotool key ctrl+q
for _ in $(seq 300); do kill -0 "$launcher_pid" 2>/dev/null || break; sleep 0.1; done
wait "$launcher_pid" || fail "$wm" "Ctrl+Q did not quit the launcher"

# A second start past a foreign window.
"$launcher" >"$scratch/launcher.log" 2>&1 &
first=$!
pids+=("$first")
window=$(window_of "$first" "macOS GUI") || fail "$wm" "no window"
xmessage -geometry 600x400+0+0 "davor" &
pids+=($!)
foreign=$(window_of $! xmessage) || fail "$wm" "no foreign window"
xdotool windowactivate --sync "$foreign" 2>/dev/null || true
sleep 1
"$launcher" >"$scratch/second.log" 2>&1 || fail "$wm" "the second start failed"
state=''
for _ in $(seq 100); do
    if [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; then
        state=active
        break
    fi
    if xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q DEMANDS_ATTENTION ||
        xprop -id "$window" WM_HINTS 2>/dev/null | grep -qi urgen; then
        state=urgent
        break
    fi
    sleep 0.1
done
[ -n "$state" ] || fail "$wm" "the second start neither raised the window nor marked it"
echo "window_manager_test ($wm): position kept; second start: $state"
