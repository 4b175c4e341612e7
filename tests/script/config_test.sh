#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# Each setting value and what it puts into the emulator configuration and config.dat.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

defaults=('Variante=0' 'Aufl%F6sung=1' 'Darstellung=0' 'Shader=0' 'Soundausgabe=0'
    'SoundausgabeZenit=0')
conf="$data/dosbox-x.conf"
classic_conf="$data/dosbox.conf"

# A key outside the section that the emulator reads it from is ignored there.
section_of() {
    case "$1" in
    fullscreen | fullresolution | windowresolution | output) echo sdl ;;
    glshader | aspect) echo render ;;
    cycles | cycleup | cycledown) echo cpu ;;
    sbtype | sbbase | oplmode) echo sblaster ;;
    mpu401 | mpubase | mididevice | mt32.romdir | mt32.model) echo midi ;;
    'quit warning' | 'working directory option' | fastbioslogo) echo dosbox ;;
    'hard drive data rate limit') echo dos ;;
    *) echo autoexec ;;
    esac
}
has_setting() { # FILE LINE
    awk -v want="[$(section_of "${2%%=*}")]" -v line="$2" '
        /^\[/ { current = $0; next }
        current == want && $0 == line { found = 1 }
        END { exit !found }' "$1"
}

# word | settings line | expected configuration lines (separated by |)
cases=(
    "_aufloesung|Aufl%F6sung=0|windowresolution=640x480|output=opengl"
    "_aufloesung|Aufl%F6sung=1|windowresolution=960x720"
    "_aufloesung|Aufl%F6sung=2|windowresolution=1280x960"
    "_aufloesung|Aufl%F6sung=3|windowresolution=1600x1200"
    "_darstellung|Darstellung=0|fullscreen=false"
    "_darstellung|Darstellung=1|fullscreen=true|fullresolution=desktop"
    "_shader|Shader=0|glshader=none|output=opengl"
    "_shader|Shader=1|glshader=sharp"
    "_soundausgabe|Soundausgabe=0|sbtype=none|oplmode=none|mpu401=none|mididevice=none"
    "_soundausgabe|Soundausgabe=1|sbtype=sb16|sbbase=220|oplmode=auto|mpu401=none|mididevice=none"
    "_soundausgabe|Soundausgabe=2|sbtype=none|oplmode=opl2|mpu401=none|mididevice=none"
    "_soundausgabe|Soundausgabe=3|sbtype=none|oplmode=none|mpu401=intelligent|mpubase=330|mididevice=mt32|mt32.romdir=$data/mt32-dosbox/|mt32.model=auto"
    "_soundausgabe_zenit|SoundausgabeZenit=2|sbtype=none|oplmode=none|mpu401=none|mididevice=none"
    "starten|Variante=1|mount c \"$data/classic\""
    "starten|Variante=2|mount c \"$data/zenit\""
)
for entry in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$entry"
    word=${fields[0]}
    line=${fields[1]}
    write_ini "${defaults[@]}" "$line"
    run_script "$path_with_standin" "$word"
    for expected in "${fields[@]:2}"; do
        check "$line ($word) writes '$expected'" has_setting "$conf" "$expected"
    done
    [ "$word" = starten ] && run_script "$path_with_standin" stoppen
done

# settings line | expected line in classic DOSBox's configuration
classic_cases=(
    "Aufl%F6sung=2|windowresolution=1280x960"
    "Darstellung=1|fullscreen=true"
    "Soundausgabe=1|sbtype=sb16"
    "Soundausgabe=3|mpu401=intelligent"
)
for entry in "${classic_cases[@]}"; do
    IFS='|' read -r line expected <<<"$entry"
    write_ini "${defaults[@]}" "$line"
    run_script "$path_with_standin" _aufloesung
    check "classic DOSBox's configuration follows $line" has_setting "$classic_conf" "$expected"
done

# The normal speed, the speed keys' steps and the 4:3 picture, in both emulators.
for file in "$conf" "$classic_conf"; do
    for expected in 'cycles=fixed 6000' cycleup=54000 cycledown=54000 aspect=true; do
        check "${file##*/} has '$expected'" has_setting "$file" "$expected"
    done
done

# docs/control-script.md's table of the speed keys: the settings it names are the ones both
# configurations hold, its speeds follow from them, and the keys it gives for up and down are
# those the Zenit hint tells the player, in that order.
speed_rows() {
    sed -n '/^<!-- The speed keys/,/^<!-- end of the speed keys -->/p' \
        "$source_dir/docs/control-script.md" | grep '^| [a-z]'
}
doc_setting() { # ROW: the setting in its second column
    speed_rows | sed -n "${1}s/^| [^|]* | \`\\([^\`]*\\)\` |.*/\\1/p"
}
doc_place() { # ROW: where its third column puts the DOSBox-X key
    speed_rows | sed -n "${1}s/^| [^|]* | [^|]* | F12 + \(the key left of [A-Za-z ]*\) (.*/\1/p"
}
hint_key() { # N: the N-th key the Zenit hint names (the hint fills in the layout's key caps)
    grep -o '<source>Um schnell zum Einstiegsbildschirm[^<]*' \
        "$source_dir/resources/translations/derlastor_de.ts" | grep -o 'F12 + [^ ]*' | sed -n "${1}p"
}
speeds_follow() {
    local normal=${1#cycles=fixed } up=${2#cycleup=} down=${3#cycledown=}
    speed_rows | sed -n 2p | grep -q "^| up to $((normal + up)) |" &&
        speed_rows | sed -n 3p | grep -q "^| back to $((normal + up - down)) |"
}
check "docs/control-script.md lists the three speed settings" \
    [ "$(doc_setting 1) $(doc_setting 2) $(doc_setting 3)" = 'cycles=fixed 6000 cycleup=54000 cycledown=54000' ]
for row in 1 2 3; do
    for file in "$conf" "$classic_conf"; do
        check "${file##*/} holds the documented '$(doc_setting "$row")'" \
            has_setting "$file" "$(doc_setting "$row")"
    done
done
check "... and its speeds follow from them" \
    speeds_follow "$(doc_setting 1)" "$(doc_setting 2)" "$(doc_setting 3)"
# The hint fills in the faster key first; main_window/keyboard/speed_keys.cpp reads it off the
# key left of Backspace.
check "... raising with the key left of Backspace, the one the Zenit hint names first" \
    [ "$(doc_place 2)|$(hint_key 1)" = 'the key left of Backspace|F12 + %1' ]
check "... and going back with the key left of that one, the one it names second" \
    [ "$(doc_place 3)|$(hint_key 2)" = 'the key left of that one|F12 + %2' ]

# available screen | Auflösung | window size the emulators get | fitted (the choice stays)
fit_cases=(
    "1920x1040|3|1280x960|yes"
    "1920x1080|3|1332x999|yes"
    "1920x1280|3|1600x1200|no"
    "1024x768|1|916x687|yes"
    "800x600|0|640x480|no"
    "640x480|0|532x399|yes"
    "1x1|1|320x240|yes"
    "1920x|3|1600x1200|no"
    "abcxdef|3|1600x1200|no"
    "99999999x99999999|3|1600x1200|no"
    "|2|1280x960|no"
)
for entry in "${fit_cases[@]}"; do
    IFS='|' read -r screen choice expected fitted <<<"$entry"
    write_ini "${defaults[@]}" "Aufl%F6sung=$choice"
    : >"$data/script.log"
    DERLASTOR_SCREEN=$screen run_script "$path_with_standin" _aufloesung
    check "Auflösung $choice on a screen of '$screen' gives $expected" \
        has_setting "$conf" "windowresolution=$expected"
    check "... the same for classic DOSBox" has_setting "$classic_conf" "windowresolution=$expected"
    check "... and the choice stays" grep -qx "Aufl%F6sung=$choice" "$ini"
    if [ "$fitted" = yes ]; then
        check "... and the log says so" grep -q "passt nicht auf den Bildschirm.*$expected" \
            "$data/script.log"
    else
        check "... and the log tells of no fit" lacks_text "$data/script.log" passt
    fi
done

autoexec_ends_with_game() {
    [ "$(sed -n '/^\[autoexec\]/,$p' "$1" | tail -3 | paste -sd' ')" = "SOUNDCFG.EXE LASTOR.EXE exit" ]
}
for file in "$conf" "$classic_conf"; do
    check "${file##*/} runs SOUNDCFG, then the game, then ends" autoexec_ends_with_game "$file"
done
check "DOSBox-X asks nothing at quit" has_setting "$conf" "quit warning=false"
check "DOSBox-X asks for no working folder" has_setting "$conf" "working directory option=noprompt"
check "DOSBox-X skips the BIOS screen's pause" has_setting "$conf" "fastbioslogo=true"
check "DOSBox-X reads the game folder at full speed" has_setting "$conf" "hard drive data rate limit=0"
for key in glshader 'quit warning' 'working directory' mt32 mpubase startbanner fastbioslogo \
    'data rate' mididevice=none; do
    check "classic DOSBox's configuration has no '$key'" lacks_text "$classic_conf" "$key"
done

# variante | Soundausgabe | SoundausgabeZenit | folder | config.dat
dat_cases=(
    "0|3|1|classic|03"
    "1|2|3|classic|12"
    "2|1|3|zenit|23"
    "2|3|0|zenit|20"
)
for entry in "${dat_cases[@]}"; do
    IFS='|' read -r variante classic_sound zenit_sound folder bytes <<<"$entry"
    write_ini "Variante=$variante" 'Aufl%F6sung=1' 'Darstellung=0' 'Shader=0' \
        "Soundausgabe=$classic_sound" "SoundausgabeZenit=$zenit_sound"
    run_script "$path_with_standin" starten
    check "Variante $variante with sounds $classic_sound/$zenit_sound gives $folder/config.dat '$bytes'" \
        file_is "$data/$folder/config.dat" "$bytes"$'\r\n'
    pid=$(cat "$data/dosbox-x.pid")
    check "... and the emulator was given that configuration" cmp -s "$standin_record/$pid.conf" "$conf"
    run_script "$path_with_standin" stoppen
done

write_ini 'Variante="2"' 'Aufl%F6sung = 3' 'SoundausgabeZenit="3"'
run_script "$path_with_standin" _soundausgabe_zenit
check "quoted and spaced values are read" file_is "$data/zenit/config.dat" $'23\r\n'
check "... for the encoded key too" has_setting "$conf" "windowresolution=1600x1200"

write_ini 'Soundausgabe=3'
printf '%s\n' '[Other]' 'Soundausgabe=1' >>"$ini"
run_script "$path_with_standin" _soundausgabe
check "keys of other sections are not read" file_is "$data/classic/config.dat" $'03\r\n'

# A start goes by the configurations the settings words wrote while they are what the settings
# give; whatever has changed since makes it write them anew.
later() { touch -d "@$(($(date +%s) + 5))" "$@"; }
earlier() { touch -d "@$(($(date +%s) - 3600))" "$@"; }
edit_conf() { sed -i 's/^windowresolution=.*/windowresolution=1600x1200/' "$conf"; }
# what changed after "_aufloesung" | how | the size the emulator must be given
state_cases=(
    "nothing|:|960x720"
    "the settings file, by another hand|write_ini ${defaults[*]} Aufl%F6sung=3|1600x1200"
    "the configuration, edited by hand|edit_conf; later $conf|960x720"
    "the configuration, put back with an old time, and the app's version|edit_conf; earlier $conf; printf '1.1\n' >$res/version|960x720"
    "the screen the launcher tells, which the size no longer fits|export DERLASTOR_SCREEN=640x480|532x399"
    "the screen the launcher tells, which the size fits|export DERLASTOR_SCREEN=1920x1080|960x720"
    "an earlier version's start state, written over by something else|printf 'x\n' >$data/generated.state|960x720"
)
for entry in "${state_cases[@]}"; do
    IFS='|' read -r what how size <<<"$entry"
    write_ini "${defaults[@]}"
    run_script "$path_with_standin" _aufloesung
    (
        eval "$how"
        run_script "$path_with_standin" starten
    )
    check "changed since: $what; the start gives windowresolution=$size" \
        has_setting "$conf" "windowresolution=$size"
    pid=$(cat "$data/dosbox-x.pid")
    check "... to the emulator too" has_setting "$standin_record/$pid.conf" "windowresolution=$size"
    run_script "$path_with_standin" stoppen
    printf '1.0\n' >"$res/version"
done

# Whatever an earlier version's start state left in its place: a FIFO blocks nothing and a
# folder stays as it is, a link is never written through.
printf 'mine\n' >"$scratch/victim"
for kind in FIFO folder link; do
    state="$data/generated.state"
    rm -rf -- "$state"
    case $kind in
    FIFO) mkfifo "$state" ;;
    folder) mkdir "$state" ;;
    link) ln -s "$scratch/victim" "$state" ;;
    esac
    write_ini "${defaults[@]}" 'Aufl%F6sung=2'
    run_script "$path_with_standin" _aufloesung
    check "a $kind as the state: the settings word succeeds" [ $? -eq 0 ]
    run_script "$path_with_standin" starten
    pid=$(cat "$data/dosbox-x.pid")
    check "... and the start gives the emulator its settings" \
        has_setting "$standin_record/$pid.conf" "windowresolution=1280x960"
    case $kind in
    FIFO) check "... and the FIFO stays" [ -p "$state" ] ;;
    folder) check "... and the folder stays empty" [ -z "$(ls -A "$state")" ] ;;
    link) check "... and the link is not written through" file_is "$scratch/victim" $'mine\n' ;;
    esac
    run_script "$path_with_standin" stoppen
done

rm -f "$ini"
run_script "$path_with_standin" _shader
check "with no settings file at all the default size is written" has_setting "$conf" "windowresolution=960x720"
check "... and no shader" has_setting "$conf" "glshader=none"
check "... and config.dat is the classic edition with no sound" file_is "$data/classic/config.dat" $'00\r\n'

finish
