#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# The game as the player meets it in the real DOSBox-X, on a 1920x1080 screen with a window
# manager and a German keyboard layout: the normal speed and the speed keys the Zenit hint
# names, the 4:3 picture in full screen, and a window size fitted into the screen.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

[ -n "${DISPLAY:-}" ] || {
    echo "FAIL needs a screen: run under on-xvfb"
    exit 1
}
openbox >"$scratch/openbox.log" 2>&1 &
helper_pids+=($!)
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
check "a window manager runs" wait_until 300 wm_ready
check "the keyboard layout is German" setxkbmap de

# Stands in for the game: mode 13h, the whole picture white, and then it runs until stopped
# (printf's escapes, since a bash string holds no NUL byte).
picture_program='\xb8\x13\x00\xcd\x10\xb8\x00\xa0\x8e\xc0\x31\xff\xb9\x00\x7d\xb8\x0f\x0f\xf3\xab\xeb\xfe'

game_window() { xdotool search --name '^DOSBox-X .*: LASTOR' 2>/dev/null | head -n 1; }
window_title() { xdotool getwindowname "$1" 2>/dev/null; }
title_says() { # WINDOW CYCLES
    case "$(window_title "$1")" in *" $2 cycles/ms"*) return 0 ;; esac
    return 1
}
pixel() { # X Y: the screen's colour there, as ImageMagick names it
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n 1 |
        grep -o '#[0-9A-F]\{6\}'
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }

start_game() { # EDITION FOLDER DARSTELLUNG AUFLÖSUNG
    write_ini "Variante=$1" "Aufl%F6sung=$4" "Darstellung=$3" 'Shader=0' 'Soundausgabe=0' \
        'SoundausgabeZenit=0'
    run_script "$PATH" initial
    # shellcheck disable=SC2059 # the bytes are the format
    printf "$picture_program" >"$data/$2/LASTOR.EXE"
    DERLASTOR_SCREEN=1920x1080 run_script "$PATH" starten
    wait_until 300 test -n "$(game_window)"
    window=$(game_window)
}
end_game() { # WHAT
    local pid
    pid=$(cat "$data/dosbox-x.pid" 2>/dev/null)
    run_script "$PATH" stoppen
    check "$1: stoppen ends DOSBox-X" wait_until 100 gone "${pid:-0}"
}

# One press each, as the hint tells the player: F12 with the key right of ß raises the speed,
# F12 with ß brings it back to the normal speed.
for entry in "0|classic" "2|zenit"; do
    IFS='|' read -r variante folder <<<"$entry"
    what="edition $variante"
    start_game "$variante" "$folder" 0 1
    check "$what: the game is in its window" [ -n "$window" ]
    check "$what: it runs at 6000 cycles" wait_until 300 title_says "$window" 6000
    # The keys go where the focus is: the game's window must have it before the one press.
    focused() {
        xdotool windowactivate "$window" 2>/dev/null
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]
    }
    check "$what: the game's window has the focus" wait_until 300 focused
    xdotool key --clearmodifiers F12+dead_acute
    check "$what: F12+´ raises it tenfold" wait_until 100 title_says "$window" 60000
    xdotool key --clearmodifiers F12+ssharp
    check "$what: F12+ß brings it back to 6000" wait_until 100 title_says "$window" 6000
    [ "$failures" -eq 0 ] || echo "title: $(window_title "$window")"
    end_game "$what"
done

# Full screen on a wide screen: the white 4:3 picture in the middle, black bars beside it.
start_game 0 classic 1 1
check "full screen: the game is shown" [ -n "$window" ]
check "full screen: the picture is in the middle" wait_until 300 pixel_is 960 540 '#FFFFFF'
check "... black at the left edge" pixel_is 100 540 '#000000'
check "... black at the right edge" pixel_is 1820 540 '#000000'
check "... the picture reaches down to the bottom" pixel_is 960 1075 '#FFFFFF'
end_game "full screen"

# 1600x1200 chosen on a 1080-line screen: the window fits.
start_game 0 classic 0 3
check "1600x1200 on a 1920x1080 screen: the game is in its window" [ -n "$window" ]
window_height() {
    [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | sed -n 's/^ *Height: *//p'
}
fits() { local h; h=$(window_height); [ -n "$h" ] && [ "$h" -le 1080 ] && [ "$h" -ge 900 ]; }
check "... its window is fitted into the screen" wait_until 100 fits
echo "window height: $(window_height)"
check "... and the log says so" grep -q 'passt nicht auf den Bildschirm' "$data/script.log"
check "... while the choice stays" grep -qx 'Aufl%F6sung=3' "$ini"
end_game "fitted window"

finish
