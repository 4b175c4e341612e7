# shellcheck shell=bash
# The room the launcher says the screen has for the game's window (DERLASTOR_SCREEN,
# WIDTHxHEIGHT: the available size of the screen its window is on, in pixels), and whether a
# window size fits it.
# Needs nothing. Defines: window_fits.

# What a game window needs beyond its picture: the frame, the title bar and DOSBox-X's menu bar.
window_frame_width=16
window_frame_height=80

# window_fits SIZE: whether a window of SIZE (WIDTHxHEIGHT) fits, with room_w and room_h left
# as the room for its picture. With no screen told, or one that does not read as two numbers,
# every size does.
window_fits() {
    local screen=${DERLASTOR_SCREEN:-} width=${1%x*} height=${1#*x}
    room_w='' room_h=''
    case "$screen" in
    [1-9]*x[1-9]*) ;;
    *) return 0 ;;
    esac
    room_w=${screen%%x*} room_h=${screen#*x}
    case "$room_w$room_h" in *[!0-9]*) room_w='' room_h='' ;; esac
    if [ -z "$room_w" ] || [ "${#room_w}" -gt 5 ] || [ "${#room_h}" -gt 5 ]; then
        room_w='' room_h=''
        return 0
    fi
    room_w=$((room_w - window_frame_width)) room_h=$((room_h - window_frame_height))
    [ "$width" -le "$room_w" ] && [ "$height" -le "$room_h" ]
}
