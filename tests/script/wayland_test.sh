#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# In a Wayland session with XWayland the emulator is started on XWayland, unless the user chose
# a video driver; without XWayland or without Wayland nothing is set.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

write_ini 'Variante=0' 'Darstellung=0' 'Shader=0' 'Soundausgabe=0'

video_driver_of() { # PID
    tr '\0' '\n' <"/proc/$1/environ" | sed -n 's/^SDL_VIDEODRIVER=//p'
}

# WAYLAND_DISPLAY | DISPLAY | SDL_VIDEODRIVER before | the emulator's
cases=("wayland-1|:5||x11" "wayland-1|||" "|:5||" "wayland-1|:5|wayland|wayland"
    "wayland-1|:5|dummy|dummy")
for entry in "${cases[@]}"; do
    IFS='|' read -r wayland x11 chosen expected <<<"$entry"
    (
        unset WAYLAND_DISPLAY DISPLAY SDL_VIDEODRIVER
        [ -n "$wayland" ] && export WAYLAND_DISPLAY="$wayland"
        [ -n "$x11" ] && export DISPLAY="$x11"
        [ -n "$chosen" ] && export SDL_VIDEODRIVER="$chosen"
        run_script "$path_with_standin" starten
    )
    pid=$(cat "$data/dosbox-x.pid")
    check "Wayland '$wayland', X '$x11', chosen '$chosen': the emulator gets '$expected'" \
        [ "$(video_driver_of "$pid")" = "$expected" ]
    run_script "$path_with_standin" stoppen
    check "... and stoppen ends it" wait_until 100 gone "$pid"
done
finish
