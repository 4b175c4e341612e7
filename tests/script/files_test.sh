#!/bin/bash
# shellcheck disable=SC2317,SC2016 # helpers are called through check and the table; code for inner shells
# Hostile files in and around the data folder, case by case, with the real script and real
# processes: what stands where a file of ours should be, what the script must do about it, and
# after every case that nothing outside the data folder changed, that no word hung and that no
# emulator of ours is left running.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

victim="$scratch/victim"
mkdir -p "$victim"
printf 'keep me\n' >"$victim/file"

# The launcher as the script reaches it: records each message and the descriptors it got.
launcher_bin="$scratch/launcher-bin"
launcher_record="$scratch/launcher"
mkdir -p "$launcher_bin" "$launcher_record"
cat >"$launcher_bin/derlastor" <<'EOF'
#!/bin/bash
for fd in /proc/$$/fd/*; do readlink "$fd"; done >"$LAUNCHER_RECORD/fds"
printf '%s\n' "$*" >>"$LAUNCHER_RECORD/messages"
[ -z "${LAUNCHER_SLEEP:-}" ] || { echo $$ >"$LAUNCHER_RECORD/sleeper"; sleep "$LAUNCHER_SLEEP"; }
exit 0
EOF
chmod +x "$launcher_bin/derlastor"
export LAUNCHER_RECORD="$launcher_record" DERLASTOR_LAUNCHER="$launcher_bin/derlastor"
# The script's own short paths to the data folder live here, not in the machine's /tmp.
export TMPDIR="$scratch/tmp"
mkdir -p "$TMPDIR"

# An emulator that ends at once, as DOSBox-X does without a display.
broken_bin="$scratch/broken-bin"
mkdir -p "$broken_bin"
printf '#!/bin/bash\necho "E_Exit: Cannot init SDL x11 not available" >&2\nexit 1\n' \
    >"$broken_bin/dosbox-x"
chmod +x "$broken_bin/dosbox-x"

outside() { # FIND-ACTION...
    find "$scratch" -path "$data" -prune -o -path "$standin_record" -prune -o \
        -path "$launcher_record" -prune -o -path "$ini" -prune -o -path "$TMPDIR" -prune -o \
        -path "$scratch/paths" -prune -o -path "$scratch/full" -prune -o \
        -path "$scratch/stderr" -prune -o "$@"
}
outside_listing() {
    outside -printf '%y %m %p -> %l\n' | sort
    outside -type f -print0 | sort -z | xargs -0 -r md5sum
}

# Emulators tied to this test's folders, whoever started them.
our_emulators() { pgrep -f -- "conf $scratch/"; }
no_emulator_left() { [ -z "$(our_emulators)" ]; }

hung=no
run_word() { # WORD [PATH]
    local status
    PATH=${2:-$path_with_standin} timeout 60 /bin/bash "$script" "$1" 2>>"$scratch/stderr"
    status=$?
    [ "$status" -eq 124 ] && hung=yes
    return "$status"
}

told() { wait_until 100 grep -qsF -- "$1" "$launcher_record/messages"; }
started() { listed && [ -f "$data/dosbox-x.pid" ] && alive "$(cat "$data/dosbox-x.pid")"; }

plant_link() { rm -rf -- "${data:?}/$1" && ln -s "$victim/file" "$data/$1"; }
plant_dir() { rm -rf -- "${data:?}/$1" && mkdir -p "$data/$1"; }
plant_fifo() { rm -rf -- "${data:?}/$1" && mkfifo "$data/$1"; }
plant_device() { rm -rf -- "${data:?}/$1" && mknod "$data/$1" c 1 3; }
still_dir() { [ -d "$data/$1" ] && [ -z "$(ls -A "$data/$1")" ]; }
still_fifo() { [ -p "$data/$1" ]; }
still_device() { [ -c "$data/$1" ]; }
still_link() { [ -L "$data/$1" ]; }

write_ini 'Variante=0' 'Soundausgabe=1'
run_word initial
before=$(outside_listing)

# name | what is planted | the word | what must come of it | what the user is told
# outcomes: runs (the game starts and stops as ever), refused (nothing runs, the user is told),
# written (a settings word still writes what it can)
table=(
    "lock link|plant_link script.lock|starten|runs|"
    "log link|plant_link script.log|starten|runs|"
    "lock FIFO|plant_fifo script.lock|starten|runs|"
    "log FIFO|plant_fifo script.log|starten|runs|"
    "config.dat folder|plant_dir classic/config.dat|starten|refused|config.dat ist ein Ordner"
    "configuration folder|plant_dir dosbox-x.conf|starten|refused|dosbox-x.conf ist ein Ordner"
    "pid file folder|plant_dir dosbox-x.pid|starten|refused|dosbox-x.pid ist ein Ordner"
    "config.dat link|plant_link classic/config.dat|_soundausgabe|written|"
    "config.dat FIFO|plant_fifo classic/config.dat|_soundausgabe|refused|keine gewöhnliche Datei"
    "config.dat FIFO, the choice kept|plant_fifo classic/config.dat|_soundausgabe|refused|Ihre Auswahl ist gespeichert, aber die Einstellungen für das Spiel ließen sich nicht schreiben"
    "pid file FIFO|plant_fifo dosbox-x.pid|starten|refused|keine gewöhnliche Datei"
    "emulator note FIFO|plant_fifo emulator|initial|done|"
    "SOUNDCFG.EXE FIFO|plant_fifo classic/SOUNDCFG.EXE|initial|done|"
    "stop request FIFO|plant_fifo stop.request|starten|runs|"
    "stop request folder|plant_dir stop.request|starten|runs|"
    "stop request link|plant_link stop.request|stoppen|done|"
)
if [ "$(id -u)" -eq 0 ]; then
    table+=(
        "log device|plant_device script.log|starten|runs|"
        "lock device|plant_device script.lock|starten|runs|"
        "config.dat device|plant_device classic/config.dat|starten|refused|keine gewöhnliche Datei"
    )
fi

for row in "${table[@]}"; do
    IFS='|' read -r name plant word outcome message <<<"$row"
    read -r planter target <<<"$plant"
    : >"$launcher_record/messages"
    hung=no
    # A different sound each time, so that the configurations are written anew.
    write_ini 'Variante=0' "Soundausgabe=$((RANDOM % 4))"
    $planter "$target"
    run_word "$word"
    status=$?
    case $outcome in
    runs)
        check "$name: the game starts" started
        run_word stoppen
        check "$name: ... and stops" not_listed
        ;;
    refused)
        check "$name: $word fails" [ "$status" -ne 0 ]
        check "$name: nothing runs" not_listed
        check "$name: the user is told" told "$message"
        check "$name: ... and the log says why" grep -qF -- "$message" "$data/script.log"
        ;;
    written)
        check "$name: the link is replaced by the file" [ -f "$data/$target" ] && [ ! -L "$data/$target" ]
        ;;
    done) check "$name: $word returns" [ "$hung" = no ] ;;
    esac
    case $planter in
    plant_dir) check "$name: the folder stays empty" still_dir "$target" ;;
    plant_fifo) check "$name: the FIFO stays" still_fifo "$target" ;;
    plant_device) check "$name: the device is not replaced" still_device "$target" ;;
    plant_link)
        case $outcome in
        written) ;;
        done) check "$name: the link is replaced, not written through" [ ! -L "$data/$target" ] ;;
        *) check "$name: the link stays" still_link "$target" ;;
        esac
        ;;
    esac
    check "$name: no word hung" [ "$hung" = no ]
    check "$name: nothing outside the data folder changed" [ "$(outside_listing)" = "$before" ]
    run_word stoppen
    check "$name: no emulator is left running" no_emulator_left
    rm -rf -- "${data:?}/$target"
done

# The settings file itself.
for planter in mkfifo mknod; do
    [ "$planter" = mknod ] && [ "$(id -u)" -ne 0 ] && continue
    rm -f -- "$ini"
    if [ "$planter" = mkfifo ]; then mkfifo "$ini"; else mknod "$ini" c 1 3; fi
    hung=no
    run_word starten
    check "settings file by $planter: the game starts with the defaults" started
    check "... no word hung" [ "$hung" = no ]
    check "... the settings file is left as it is" [ ! -f "$ini" ] && [ -e "$ini" ]
    run_word stoppen
    rm -f -- "$ini"
done

# A link as the settings file is followed, but its target is read by a helper under a time
# limit: it may lie in a folder someone else controls and become a FIFO after any check.
mkfifo "$scratch/settings-fifo"
ln -s "$scratch/settings-fifo" "$ini"
hung=no
run_word starten
check "settings file linked to a FIFO: the game starts with the defaults" started
check "... no word hung" [ "$hung" = no ]
run_word stoppen
rm -f -- "$ini" "$scratch/settings-fifo"
printf '[General]\nSoundausgabe=2\n' >"$scratch/settings-elsewhere"
ln -s "$scratch/settings-elsewhere" "$ini"
run_word _soundausgabe
check "settings file linked to a plain file: it is read" file_is "$data/classic/config.dat" $'02\r\n'
check "... and its copy does not stay" [ -z "$(find "$data" -name 'read.*')" ]
rm -f -- "$ini" "$scratch/settings-elsewhere"

# The old temporary names were the target's plus the script's pid: a link planted there is not
# written through. exec keeps the pid, so the planted names are the ones that run would use.
write_ini 'Variante=0' 'Soundausgabe=2'
PATH=$path_with_standin timeout 60 /bin/bash -c '
    for target in "$1/classic/config.dat" "$1/dosbox-x.conf" "$1/dosbox.conf"; do
        ln -s "$2" "$target.tmp.$$"
    done
    exec /bin/bash "$3" _soundausgabe' _ "$data" "$victim/file" "$script"
check "links at the old temporary names: the files are written" file_is "$data/classic/config.dat" $'02\r\n'
check "... and nothing is written through them" [ "$(outside_listing)" = "$before" ]
rm -f -- "$data"/*.tmp.* "$data"/classic/*.tmp.*
check "no temporary file is left behind" [ -z "$(find "$data" -name '*.conf.*' -o -name 'config.dat.*')" ]

# A line of a million characters (a key without end) is rejected before bash does any pattern
# work on it, which takes quadratic time.
{
    echo '[General]'
    head -c 1000000 /dev/zero | tr '\0' a
    echo '=1'
    echo 'Soundausgabe=3'
} >"$ini"
start_ns=$(date +%s%N)
hung=no
run_word _soundausgabe
echo "a settings line of a million characters: _soundausgabe took $((($(date +%s%N) - start_ns) / 1000000)) ms"
check "a million-character line: no hang" [ "$hung" = no ]
check "... the other keys still read" file_is "$data/classic/config.dat" $'03\r\n'

# The ways to the user.
write_ini 'Variante=0' 'Soundausgabe=0'
: >"$launcher_record/messages"
run_word starten "$path_bare"
check "no emulator: the launcher shows the message" told "DOSBox-X wurde nicht gefunden"
check "... to a program that holds no pipe the launcher was handed" \
    lacks_text "$launcher_record/fds" pipe:

: >"$launcher_record/messages"
run_word starten "$broken_bin:$path_bare"
check "an emulator that ends at once: starten fails" [ $? -ne 0 ]
check "... the user is told what happened and what to do" \
    told "Der Emulator hat sich gleich nach dem Start wieder beendet. Starten Sie das Spiel noch"
check "... and where the details are" told "Einzelheiten stehen in $data/script.log"
check "... but not in the emulator's own words" lacks_text "$launcher_record/messages" "SDL"
check "... which the log holds" grep -qF "Emulator: E_Exit: Cannot init SDL" "$data/script.log"
check "... as an emulator that ended, not one that never showed" \
    lacks_text "$data/script.log" "ist nicht erschienen"
check "... and no pid is left recorded" [ ! -e "$data/dosbox-x.pid" ]

# The same on Wayland without XWayland, where SDL takes DOSBox-X's own Wayland output, which
# crashes: the advice is XWayland, not a new DOSBox-X.
: >"$launcher_record/messages"
WAYLAND_DISPLAY=wayland-test DISPLAY='' run_word starten "$broken_bin:$path_bare"
check "on Wayland without XWayland: starten fails" [ $? -ne 0 ]
check "... the user is told that XWayland is missing" \
    told "DOSBox-X läuft unter Wayland nur über XWayland, und XWayland fehlt. Installieren Sie"
check "... and where the details are" told "Einzelheiten stehen in $data/script.log"
check "... not to reinstall DOSBox-X" lacks_text "$launcher_record/messages" "neu."

# An emulator that ends at once with nothing but its chatter: the message quotes neither that
# nor the script's own log line about it.
chatty_bin="$scratch/chatty-bin"
mkdir -p "$chatty_bin"
printf '#!/bin/bash
printf "LOG: Early LOG Init complete\nLOG: SDL: version 2\n"\nexit 0\n' \
    >"$chatty_bin/dosbox-x"
chmod +x "$chatty_bin/dosbox-x"
: >"$launcher_record/messages"
run_word starten "$chatty_bin:$path_bare"
check "an emulator that ends at once with only LOG: lines: starten fails" [ $? -ne 0 ]
check "... the user is told what happened" \
    told "Der Emulator hat sich gleich nach dem Start wieder beendet."
check "... without the script's log line" lacks_text "$launcher_record/messages" "[starten]"
check "... or the emulator's chatter" lacks_text "$launcher_record/messages" "LOG:"
check "... whose lines stay in the log" grep -qF "Emulator: LOG: SDL: version 2" "$data/script.log"

# The game gone from its folder and not to be copied: that is what the user hears of, not what
# an emulator would have said.
mv "$res/game/classic/LASTOR.EXE" "$scratch/LASTOR.EXE.away"
rm -f "$data/classic/LASTOR.EXE"
: >"$launcher_record/messages"
run_word starten "$broken_bin:$path_bare"
check "a game that cannot be copied: starten fails" [ $? -ne 0 ]
check "... the user is told the copy failed" \
    told "Die Spieldateien ließen sich nicht nach $data/classic kopieren."
check "... and no emulator was started" lacks_text "$launcher_record/messages" "SDL"
mv "$scratch/LASTOR.EXE.away" "$res/game/classic/LASTOR.EXE"
run_word initial

: >"$launcher_record/messages"
start_ns=$(date +%s%N)
LAUNCHER_SLEEP=30 run_word starten "$path_bare"
echo "starten with a message box that stays open: returned after $((($(date +%s%N) - start_ns) / 1000000)) ms"
check "a message box that stays open: starten returned anyway" [ "$hung" = no ]
check "... and the message was shown" told "DOSBox-X wurde nicht gefunden"
if wait_until 100 [ -s "$launcher_record/sleeper" ]; then
    sleeper=$(cat "$launcher_record/sleeper")
    helper_pids+=("$sleeper")
    check "... by a program in a session of its own" [ "$(ps -p "$sleeper" -o sid= | tr -d ' ')" != "$(ps -p $$ -o sid= | tr -d ' ')" ]
fi

# Standard output and error on a pipe whose reader has gone (a launcher started as
# `derlastor 2>&1 | head`): the script still reaches the user.
mkfifo "$scratch/closed"
(exec 0<"$scratch/closed") &
exec 7>"$scratch/closed"
wait $!
: >"$launcher_record/messages"
PATH=$path_bare timeout 60 /bin/bash "$script" starten >&7 2>&7
status=$?
exec 7>&-
check "a closed pipe on standard output and error: the script is not killed" [ "$status" -eq 1 ]
check "... and the user is told" told "DOSBox-X wurde nicht gefunden"

# With its window gone the launcher asks for the log alone: no box, nothing on standard error.
: >"$launcher_record/messages"
: >"$scratch/stderr"
DERLASTOR_MESSAGES=log run_word starten "$path_bare"
check "messages to the log only: the log has it" \
    wait_until 100 grep -qF "Meldung: DOSBox-X wurde nicht gefunden" "$data/script.log"
check "... standard error has nothing" [ ! -s "$scratch/stderr" ]
# A message shown later shows that the one before it was not (each is started at once).
run_word starten "$broken_bin:$path_bare"
check "... and no box was shown" told "Der Emulator hat sich gleich nach dem Start wieder beendet"
check "... for it" lacks_text "$launcher_record/messages" "DOSBox-X wurde nicht gefunden"

# Control characters in what the script writes to a terminal are written out.
: >"$scratch/stderr"
XDG_DATA_HOME="$victim/file/"$'\e]0;Titel\a\e[31mrot' run_word initial
check "control characters in a path: standard error has no escape byte" \
    lacks_text "$scratch/stderr" $'\e'
check "... nor a bell" lacks_text "$scratch/stderr" $'\a'
check "... but names them" grep -qF '\x1b]0;Titel\x07\x1b[31mrot' "$scratch/stderr"

mkdir -p "$scratch/notifier-bin"
printf '#!/bin/bash\nprintf "%%s\\n" "$*" >>"$LAUNCHER_RECORD/messages"\n' >"$scratch/notifier-bin/notify-send"
chmod +x "$scratch/notifier-bin/notify-send"
: >"$launcher_record/messages"
DERLASTOR_LAUNCHER=derlastor run_word starten "$path_bare:$scratch/notifier-bin"
check "a launcher path that is not absolute: the desktop notification instead" \
    told "Der Lastor DOSBox-X wurde nicht gefunden"

# A data folder the emulator cannot name as it is: the game runs all the same (a .COM that
# leaves a file RAN in the game folder, then waits for a key), through classic DOSBox and,
# when it is on PATH, DOSBox-X.
ran_com='\xb4\x3c\x31\xc9\xba\x0f\x01\xcd\x21\xb4\x00\xcd\x16\xcd\x20RAN\x00'
long=$(printf 'x%.0s' $(seq 90))
emulators=("$path_classic")
command -v dosbox-x >/dev/null && emulators+=("$(dirname -- "$(command -v dosbox-x)"):$path_bare")
for folder in 'per%PATH%cent' 'quo"te' $'new\nline' "$long/$long/$long"; do
    for emulator_path in "${emulators[@]}"; do
        data_home="$scratch/paths/$folder"
        [ "$emulator_path" = "$path_classic" ] && what=classic || what=DOSBox-X
        label="data folder $(printf '%q' "${folder:0:20}") (${#data_home} characters), $what"
        mkdir -p "$data_home"
        XDG_DATA_HOME=$data_home run_word initial
        # shellcheck disable=SC2059 # the bytes are the format
        printf "$ran_com" >"$data_home/DerLastor/classic/LASTOR.EXE"
        hung=no
        XDG_DATA_HOME=$data_home run_word starten "$emulator_path"
        check "$label: the game runs" wait_until 300 [ -e "$data_home/DerLastor/classic/RAN" ]
        XDG_DATA_HOME=$data_home run_word stoppen
        check "$label: no hang" [ "$hung" = no ]
        check "$label: no emulator is left running" wait_until 100 no_emulator_left
        rm -rf -- "$scratch/paths"
    done
done

# Read-only: the configurations are already written, so only the pid file could not be.
write_ini 'Variante=0' 'Soundausgabe=0'
run_word initial
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$scratch"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod a-w "$data"
: >"$launcher_record/messages"
PATH=$path_with_standin timeout 60 ${as_user[@]+"${as_user[@]}"} /bin/bash "$script" starten 2>/dev/null
check "read-only data folder: starten fails" [ $? -ne 0 ]
check "... and starts nothing" no_emulator_left
check "... and says why" told "schreibgeschützt"
chmod u+w "$data"

# The log is moved aside once it is over 1 MiB, found by the run's first line (through /proc)
# or before it (the portable way); a smaller one is written on.
for portable in '' 1; do
    way=${portable:+portable}
    way=${way:-/proc}
    rm -f "$data/script.log" "$data/script.log.1"
    head -c 1048577 /dev/zero | tr '\0' 'x' >"$data/script.log"
    cp "$data/script.log" "$scratch/old.log"
    DERLASTOR_PORTABLE=$portable run_script "$path_bare" nichts 2>/dev/null
    check "$way: a log over 1 MiB is moved to script.log.1" \
        cmp -s -n 1048577 "$data/script.log.1" "$scratch/old.log"
    check "... and the new log holds this run's line alone" \
        [ "$(grep -c 'Unbekanntes Kommando (6 Zeichen)' "$data/script.log")" = 1 ]
    check "... and nothing of the old one" lacks_text "$data/script.log" xxx
    DERLASTOR_PORTABLE=$portable run_script "$path_bare" nichts 2>/dev/null
    check "... a log under the limit is written on" \
        [ "$(grep -c 'Unbekanntes Kommando' "$data/script.log")" = 2 ]
    check "... and script.log.1 stays" cmp -s -n 1048577 "$data/script.log.1" "$scratch/old.log"
done
rm -f "$data/script.log.1"

# A full disk: a small file system of our own, filled up once the configurations are written.
full="$scratch/full"
mkdir -p "$full"
if mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
    trap 'umount "$full" 2>/dev/null; cleanup' EXIT
    XDG_DATA_HOME=$full run_word initial
    head -c 1048576 /dev/zero >"$full/filler" 2>/dev/null
    : >"$launcher_record/messages"
    XDG_DATA_HOME=$full run_word starten
    check "full disk: starten fails" [ $? -ne 0 ]
    check "... and leaves no emulator running" no_emulator_left
    check "... and says why" told "voll"
    umount "$full"
else
    echo "skip full disk: no tmpfs can be mounted here"
fi

finish
