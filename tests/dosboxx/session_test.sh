#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# Real game sessions in DOSBox-X on a screen (run under Xvfb): every sound choice across the two
# editions, with the shader and in fullscreen. DOSBox-X reads the configuration as written,
# SOUNDCFG writes the choice into the edition's LASTOR.CFG, the stand-in game runs, and
# "stoppen" ends it all.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

[ -n "${DISPLAY:-}" ] || {
    echo "FAIL needs a screen: run under xvfb-run"
    exit 1
}

# DOSBox-X names the running program in its window's title.
game_window_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"DOSBox-X [^"]*: LASTOR '; }
no_window() { ! xwininfo -root -tree 2>/dev/null | grep -q '"DOSBox-X '; }

# Variante | Darstellung | Shader | the edition's sound | its folder | LASTOR.CFG afterwards
cases=(
    "0|1|1|0|classic|NULL "
    "2|0|1|1|zenit|FM 220"
    "1|0|0|2|classic|FM 388"
    "2|1|0|3|zenit|ROLAND 330"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r variante mode shader sound folder text <<<"$entry"
    what="edition $variante, sound $sound, shader $shader, fullscreen $mode"
    write_ini "Variante=$variante" 'Aufl%F6sung=1' "Darstellung=$mode" "Shader=$shader" \
        "Soundausgabe=$sound" "SoundausgabeZenit=$sound"
    run_script "$path_bare" initial
    # Something else than the choice, so that SOUNDCFG has to rewrite it.
    if [ "$sound" = 3 ]; then
        printf 'NULL ' >"$data/$folder/LASTOR.CFG"
    else
        printf 'ROLAND 330' >"$data/$folder/LASTOR.CFG"
    fi
    run_script "$path_bare" _shader
    reported_back "$data/dosbox-x.conf" "$what"

    run_script "$PATH" starten
    pid=$(cat "$data/dosbox-x.pid" 2>/dev/null)
    check "$what: DOSBox-X is listed with its configuration" \
        grep -qF -- "dosbox-x --conf $data/dosbox-x.conf" <(ps -ww -p "${pid:-0}" -o args=)
    check "$what: the stand-in game runs in its window" wait_until 300 game_window_shown
    check "$what: SOUNDCFG wrote '$text' into $folder/LASTOR.CFG" file_is "$data/$folder/LASTOR.CFG" "$text"
    run_script "$PATH" stoppen
    # Its line goes with its memory; the process itself may take a moment more to end.
    check "$what: stoppen ends DOSBox-X" wait_until 100 gone "$pid"
    check "$what: ... and its window" wait_until 100 no_window
    check "$what: ... and the pid file goes" [ ! -e "$data/dosbox-x.pid" ]
    check "$what: ... and nothing of ours is listed" not_listed
    check "$what: ... and the end is noted as a stop" \
        grep -qx "stopped $pid [0-9]*" "$data/dosbox-x.end"
done

# A DOSBox-X that crashes while the game runs: its end is noted for the window.
write_ini 'Variante=0' 'Aufl%F6sung=1' 'Darstellung=0' 'Shader=0' 'Soundausgabe=0' \
    'SoundausgabeZenit=0'
run_script "$PATH" starten
pid=$(cat "$data/dosbox-x.pid" 2>/dev/null)
check "crash: the stand-in game runs in its window" wait_until 300 game_window_shown
kill -SEGV "${pid:-0}"
noted_crash() { grep -qx "ended $pid 139" "$data/dosbox-x.end"; }
check "crash: DOSBox-X is gone" wait_until 100 gone "$pid"
check "crash: noted as ended by signal 11" wait_until 100 noted_crash
check "crash: ... and nothing of ours is listed" not_listed

finish
