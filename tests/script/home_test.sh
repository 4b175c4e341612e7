#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# A player's home as it is: a clock that ran ahead, an update that keeps the version and the
# files' times, a umask that lets everyone in. The game is started as the settings say, and
# what the script creates is the user's alone.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

given() { # LINE: in the configuration the last emulator started was given
    local pid
    pid=$(cat "$data/dosbox-x.pid" 2>/dev/null) || return 1
    grep -qxF -- "$1" "$standin_record/$pid.conf"
}
# Every file of the data folder dated two hours ahead, as a clock that ran fast leaves them.
ahead() { find "$data" -type f -exec touch -d '+2 hours' {} +; }

# A settings word writes the files for one choice; the clock has run ahead since; then the
# window changes the edition and its sound without a word to the script, once before a start
# and once more before the next (back to the first choice, say): each start gives the game what
# the settings say.
# Each choice as Variante, Soundausgabe and SoundausgabeZenit, the rest as the window writes it.
# at the word | at the first start | at the second start | folder | config.dat | sound lines
choose() { # VARIANTE SOUNDAUSGABE SOUNDAUSGABE_ZENIT
    write_ini "Variante=$1" 'Aufl%F6sung=1' 'Darstellung=0' 'Shader=0' "Soundausgabe=$2" \
        "SoundausgabeZenit=$3"
}
clock_cases=(
    "0 1 0|2 1 3|0 1 0|classic|01|sbtype=sb16;mpu401=none"
    "2 0 1|0 3 1|2 0 1|zenit|21|sbtype=sb16;mpu401=none"
    "0 0 0|1 2 0|0 0 0|classic|00|oplmode=none;mpu401=none"
    "0 1 0|0 1 0|2 1 3|zenit|23|mpu401=intelligent;mididevice=mt32"
)
for entry in "${clock_cases[@]}"; do
    IFS='|' read -r at_word at_first at_second folder dat sounds <<<"$entry"
    # shellcheck disable=SC2086 # three digits
    choose $at_word
    run_script "$path_with_standin" _soundausgabe_zenit
    ahead
    # shellcheck disable=SC2086
    choose $at_first
    run_script "$path_with_standin" starten
    run_script "$path_with_standin" stoppen
    # shellcheck disable=SC2086
    choose $at_second
    run_script "$path_with_standin" starten
    what="files dated ahead, $at_word, then $at_first, then $at_second"
    check "$what: config.dat is '$dat' in $folder/" file_is "$data/$folder/config.dat" "$dat"$'\r\n'
    check "... and the emulator mounts $folder/" given "mount c \"$data/$folder\""
    IFS=';' read -r -a lines <<<"$sounds"
    for line in "${lines[@]}"; do
        check "... and is given $line" given "$line"
    done
    run_script "$path_with_standin" stoppen
done

# An update at the same version, with the build's old file times (as a package restores them):
# what it changed reaches the player who played before it.
old_times() { find "$res" -exec touch -d '2000-01-01' {} +; }
update_script() { sed -i 's/cycles=fixed 6000/cycles=fixed 6500/' "$res/script/lib/config.sh"; }
update_game() { printf 'LEVEL' >"$res/game/zenit/LEVEL.DAT"; }
update_soundcfg() { printf '\xcd\x20 SOUNDCFG v9' >"$res/game/SOUNDCFG.EXE"; }
# what the update changes | how | the word | what shows it
update_cases=(
    "a configuration key in the script|update_script|starten|given cycles=fixed\ 6500"
    "a game file it adds|update_game|initial|file_is $data/zenit/LEVEL.DAT LEVEL"
    "SOUNDCFG.EXE|update_soundcfg|initial|cmp -s $data/classic/SOUNDCFG.EXE $res/game/SOUNDCFG.EXE"
)
write_ini 'Variante=0' 'Aufl%F6sung=1' 'Darstellung=0' 'Shader=0' 'Soundausgabe=0' \
    'SoundausgabeZenit=0'
for entry in "${update_cases[@]}"; do
    IFS='|' read -r what how word shows <<<"$entry"
    rm -rf -- "$data"
    old_times
    stamp_resources
    run_script "$path_with_standin" initial
    run_script "$path_with_standin" starten
    run_script "$path_with_standin" stoppen
    eval "$how"
    old_times
    stamp_resources
    run_script "$path_with_standin" "$word"
    eval "check \"update at the same version and old times, $what: $word takes it\" $shows"
    [ "$word" = starten ] && run_script "$path_with_standin" stoppen
done

# The identity itself: made from the files' contents, whatever their times.
identity() { stamp_resources && cat "$res/identity"; }
before=$(identity)
touch "$res/script/script.command"
check "the app's identity does not follow a file's time" [ "$(identity)" = "$before" ]
printf ' ' >>"$res/game/classic/LASTOR.CFG"
check "... but any shipped file's content" [ "$(identity)" != "$before" ]

# Under umask 000: what the script creates, from the data folder's parents down, is 0700 for a
# folder and 0600 for a file.
modes_home="$scratch/modes"
mkdir -p "$modes_home"
chmod 700 "$modes_home"
modes_data="$modes_home/share/DerLastor"
for word in initial _shader starten stoppen mt32_pruefen; do
    (umask 000 && XDG_DATA_HOME="$modes_home/share" run_script "$path_with_standin" "$word")
done
wide=$(find "$modes_home/share" \( -type d ! -perm 700 \) -o \( -type f ! -perm 600 \))
check "under umask 000 the script creates folders 0700 and files 0600: ${wide:-all so}" [ -z "$wide" ]
check "... and has created them" [ -f "$modes_data/dosbox-x.conf" ] && [ -f "$modes_data/script.log" ]

finish
