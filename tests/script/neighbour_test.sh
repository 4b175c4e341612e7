#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# Another user on the same machine: their files in the data folder, a data folder they can
# write, their processes named like our emulator. None of it is used, run or signalled.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "skip: files and processes of another user need root (chown, setpriv)"
    exit 0
fi
neighbour=65534
as_neighbour=(setpriv "--reuid=$neighbour" "--regid=$neighbour" --clear-groups)

write_ini 'Variante=0' 'Aufl%F6sung=1' 'Darstellung=0' 'Shader=0' 'Soundausgabe=1' \
    'SoundausgabeZenit=0'
conf="$data/dosbox-x.conf"
given() { # LINE: in the configuration the last emulator started was given
    local pid
    pid=$(cat "$data/dosbox-x.pid" 2>/dev/null) || return 1
    grep -qxF -- "$1" "$standin_record/$pid.conf"
}
mounts() { given "mount c \"$data/$1\""; }
ours() { [ -O "$1" ] && [ -f "$1" ] && [ ! -L "$1" ]; }

# plant NAME TEXT: a file of the neighbour's in the data folder, with an old time.
plant() {
    rm -rf -- "${data:?}/$1"
    printf '%s' "$2" >"$data/$1"
    chown "$neighbour:$neighbour" "$data/$1"
    chmod 666 "$data/$1"
    touch -d '2000-01-01' "$data/$1"
}
planted_conf=$'[autoexec]\nmount c "'"$HOME"$'"\nc:\necho planted >PLANTED\n'
# the file | its text (conf: one that mounts the home, state: a copy of ours) | the word | what
# shows it is not used
plant_cases=(
    "dosbox-x.conf|conf|starten|mounts classic"
    "dosbox-x.conf|conf|initial|ours $conf"
    "stop.request|stop|starten|given sbtype=sb16"
    "dosbox-x.pid|1|starten|given sbtype=sb16"
    "script.log|theirs|starten|ours $data/script.log"
    "script.lock|theirs|starten|ours $data/script.lock"
    "initial.state|state|initial|ours $data/initial.state"
    "classic/config.dat|21|starten|file_is $data/classic/config.dat 01$'\r\n'"
    "start.notes|theirs|_shader|ours $data/start.notes"
    "dosbox-x.end|theirs|starten|ours $data/dosbox-x.end"
)
run_script "$path_with_standin" initial
for entry in "${plant_cases[@]}"; do
    IFS='|' read -r name text word shows <<<"$entry"
    [ "$text" = conf ] && text=$planted_conf
    [ "$text" = state ] && text=$(cat "$data/initial.state") && rm -f "$data/zenit/LASTOR.EXE"
    plant "$name" "$text"
    run_script "$path_with_standin" "$word" 2>/dev/null
    eval "check \"another user's $name: $word does not use it\" $shows"
    [ "$name" = initial.state ] &&
        check "... and copies the game file it claimed there" [ -f "$data/zenit/LASTOR.EXE" ]
    [ "$word" = starten ] && run_script "$path_with_standin" stoppen
done
check "no planted configuration ran" [ ! -e "$HOME/PLANTED" ]

# A data folder another user can write, or owns, is not used: the start is refused with one
# message that says why, in the player's language, and nothing is written there.
: >"$scratch/messages"
export DERLASTOR_LAUNCHER="$scratch/launcher"
# shellcheck disable=SC2016 # for the stand-in launcher
printf '#!/bin/bash\nprintf "%%s\\n" "$2" >>"%s"\n' "$scratch/messages" >"$DERLASTOR_LAUNCHER"
chmod +x "$DERLASTOR_LAUNCHER"
told() { wait_until 100 grep -qF -- "$1" "$scratch/messages"; }
# how | the language | what the player reads
folder_cases=(
    "chmod 777 $data|de|Andere Benutzer dürfen im Datenordner $data schreiben"
    "chmod 770 $data|en|Other users can write to the data folder $data"
    "chmod 1777 $data|de|Andere Benutzer dürfen im Datenordner"
    "chown $neighbour $data|de|Der Datenordner $data gehört einem anderen Benutzer"
)
for entry in "${folder_cases[@]}"; do
    IFS='|' read -r how language text <<<"$entry"
    : >"$scratch/messages"
    # (A start clears an earlier stop request first, wherever it is.)
    rm -f "$data/dosbox-x.pid" "$data/stop.request"
    eval "$how"
    : >"$scratch/before"
    DERLASTOR_LANGUAGE=$language run_script "$path_with_standin" starten 2>/dev/null
    check "data folder after '$how': starten fails" [ $? -ne 0 ]
    check "... and starts nothing" [ ! -e "$data/dosbox-x.pid" ]
    check "... and tells the player: $text" told "$text"
    sleep 0.5
    check "... once" [ "$(grep -c . "$scratch/messages")" -eq 1 ]
    check "... and writes nothing there" [ -z "$(find "$data" -newer "$scratch/before")" ]
    DERLASTOR_LANGUAGE=$language run_script "$path_with_standin" _shader 2>/dev/null
    check "... a settings word writes nothing there either" \
        [ -z "$(find "$data" -newer "$scratch/before")" ]
    chown 0:0 "$data"
    chmod 700 "$data"
done
unset DERLASTOR_LAUNCHER

# A process of the neighbour's named like our emulator, for this data folder, and the pid file
# naming it: it is not our game, so starten starts ours, and stoppen signals nothing of theirs
# and is not held up by it.
for portable in '' 1; do
    way=${portable:+portable}
    way=${way:-/proc}
    # shellcheck disable=SC2016 # for the inner shell
    "${as_neighbour[@]}" /bin/bash -c 'exec -a "dosbox-x --conf $0/dosbox-x.conf" sleep 600' \
        "$data" </dev/null >/dev/null 2>&1 &
    theirs=$!
    helper_pids+=("$theirs")
    wait_until 100 grep -qF -- "dosbox-x --conf" "/proc/$theirs/cmdline"
    printf '%s\n' "$theirs" >"$data/dosbox-x.pid"
    DERLASTOR_PORTABLE=$portable run_script "$path_with_standin" starten
    pid=$(cat "$data/dosbox-x.pid")
    check "$way: a pid file naming another user's process: starten starts ours" \
        [ "$pid" != "$theirs" ] && alive "$pid"
    DERLASTOR_PORTABLE=$portable run_script "$path_with_standin" stoppen
    check "... stoppen ends ours" wait_until 100 gone "$pid"
    printf '%s\n' "$theirs" >"$data/dosbox-x.pid"
    DERLASTOR_PORTABLE=$portable run_script "$path_with_standin" stoppen
    check "... and leaves theirs alone" alive "$theirs"
    # A stop that takes a process for ours signals it and waits for it, and says so first.
    check "... without taking it for ours" lacks_text "$data/script.log" "Emulator $theirs wird beendet"
    check "... and counts the pid file as stale" [ ! -e "$data/dosbox-x.pid" ]
    kill -KILL "$theirs"
    wait "$theirs" 2>/dev/null
done

finish
