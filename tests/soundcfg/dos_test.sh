#!/usr/bin/env bash
# Runs the real SOUNDCFG.EXE inside each emulator at hand, headless, all cases batched into one
# emulator session, then checks each case's exit status, LASTOR.CFG, the video mode afterwards
# and the report. A second short session checks that a run on an already matching file leaves it
# untouched. Classic DOSBox must be there; DOSBox-X (the first dosbox-x on PATH) runs the same
# cases when it is, since the two treat files differently.
# usage: dos_test.sh SOUNDCFG.EXE LASTOR.EXE PROBE.EXE
# The case table below gives file contents as printf formats, so they can hold any byte.
# shellcheck disable=SC2059,SC1003
set -euo pipefail
soundcfg=$1
lastor=$2
probe=$3

if [ -z "${DOS_TEST_EMULATOR:-}" ]; then
    status=0
    for emulator in dosbox dosbox-x; do
        if ! command -v "$emulator" >/dev/null; then
            [ "$emulator" = dosbox ] && { echo "FAIL: dosbox not found" >&2; exit 1; }
            echo "=== $emulator not on PATH, its run is left out"
            continue
        fi
        echo "=== $emulator"
        DOS_TEST_EMULATOR=$emulator bash "$0" "$@" || status=1
    done
    exit "$status"
fi
emulator=$(command -v "$DOS_TEST_EMULATOR")

work=$(mktemp -d "${TMPDIR:-/tmp}/soundcfg-dos-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c/BIN" "$work/c/OUT" "$work/d" "$work/home"
cp "$soundcfg" "$work/c/BIN/SOUNDCFG.EXE"
cp "$lastor" "$work/c/BIN/LASTOR.EXE"
cp "$probe" "$work/c/BIN/PROBE.EXE"

crlf() { sed 's/$/\r/'; }

# As root every file is writable, so the read-only case needs the emulator to run as a plain
# user, who is handed the work folder. An emulator that user cannot run (one unpacked into a
# private folder) runs as root, without that case.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if ! "${as_user[@]}" "$emulator" -version 2>&1 | grep -q 'version'; then
        echo "a plain user cannot run $emulator: the read-only case is left out"
        as_user=()
    fi
fi

# ERRORLEVEL can only be tested as "at least N", so RC.BAT climbs the whole ladder.
{
    echo '@echo off'
    echo 'set RC=0'
    for n in $(seq 1 255); do echo "if errorlevel $n set RC=$n"; done
} | crlf >"$work/c/BIN/RC.BAT"

old_time=200101011200
cases=()
declare -A case_dir case_cfg case_rc case_expect case_mode

# file HOSTPATH CONTENT: "-" leaves it missing, "/" makes a directory, else printf format of bytes.
file() {
    case $2 in
    -) ;;
    /) mkdir "$1" ;;
    *) printf -- "$2" >"$1" ;;
    esac
}

# add NAME DOSDIR CONFIG.DAT LASTOR.CFG RC EXPECT MODE
# EXPECT: "=" unchanged (bytes and time), "-" still missing, "/" still a directory, else the
# printf format of the expected bytes. MODE: video mode afterwards (1 = no reset, 3 = reset).
add() {
    local name=$1 dosdir=$2 host
    if [ "$dosdir" = 'D:\' ]; then host=$work/d; else host=$work/c/$name; fi
    mkdir -p "$host"
    file "$host/config.dat" "$3"
    file "$host/LASTOR.CFG" "$4"
    [ -f "$host/LASTOR.CFG" ] && touch -t "$old_time" "$host/LASTOR.CFG"
    cases+=("$name")
    case_dir[$name]=$host
    case_cfg[$name]=$4
    case_rc[$name]=$5
    case_expect[$name]=$6
    case_mode[$name]=$7
    {
        echo "${dosdir:0:2}"
        echo "cd ${dosdir:2}"
        echo 'C:\BIN\PROBE.EXE M1'
        echo "C:\\BIN\\SOUNDCFG.EXE > C:\\OUT\\$name.TXT"
        echo 'call C:\BIN\RC.BAT'
        echo "echo %RC%> C:\\OUT\\$name.RC"
        echo 'C:\BIN\PROBE.EXE M'
        echo 'call C:\BIN\RC.BAT'
        echo "echo %RC%> C:\\OUT\\$name.VM"
    } >>"$work/c/RUN.BAT"
}

: >"$work/c/RUN.BAT"
#   name     dir         config.dat    LASTOR.CFG      rc   expected        mode
add X3NULL   'C:\X3NULL' 'x3'          'NULL '         0    'ROLAND 330'    3
add ANYFIRST 'C:\ANYFIRST' '\0353\r\n' 'NULL '         0    'ROLAND 330'    3
add X1FM388  'C:\X1FM388' 'x1'         'FM 388'        0    'FM 220'        3
add X1FM220  'C:\X1FM220' 'x1'         'FM 220'        0    '='             3
add X2FM220  'C:\X2FM220' 'x2'         'FM 220'        0    'FM 388'        3
add X2FM299  'C:\X2FM299' 'x2'         'FM 299'        0    'FM 388'        3
add X2FM300  'C:\X2FM300' 'x2'         'FM 300'        0    '='             3
add X1FM300  'C:\X1FM300' 'x1'         'FM 300'        0    '='             3
add X1FM301  'C:\X1FM301' 'x1'         'FM 301'        0    'FM 220'        3
add X0ROL    'C:\X0ROL'   'x0'         'ROLAND 330'    0    'NULL '         3
add X0FM388  'C:\X0FM388' 'x0'         'FM 388'        0    'NULL '         3
add X1ROL    'C:\X1ROL'   'x1'         'ROLAND 330'    0    'FM 220'        3
add X2ROL    'C:\X2ROL'   'x2'         'ROLAND 330'    0    'FM 388'        3
add X3ROL    'C:\X3ROL'   'x3'         'ROLAND 330'    0    '='             3
add X0NULL   'C:\X0NULL'  'x0'         'NULL '         0    '='             3
add ONECHAR  'C:\ONECHAR' '3'          'ROLAND 330'    0    'NULL '         3
add XA       'C:\XA'      'xA'         'FM 220'        0    'NULL '         3
add XBLANK   'C:\XBLANK'  'x \r\n'     'ROLAND 330'    0    'NULL '         3
add X7       'C:\X7'      'x7'         'FM 220'        0    '='             3
add LOWER    'C:\LOWER'   'x3'         'fm 220'        0    '='             3
add EMPTYCFG 'C:\EMPTYCFG' 'x3'        ''              0    '='             3
add SHORTFM  'C:\SHORTFM' 'x2'         'FM 22'         0    'FM 388'        3
add LFCHOICE 'C:\LFCHOICE' 'x2\n'      'FM 220'        0    'FM 388'        3
add LFSECOND 'C:\LFSECOND' '2\n'       'FM 220'        0    'NULL '         3
add CTRLZ    'C:\CTRLZ'   'x\0323'     'ROLAND 330'    0    'NULL '         3
add NOCONFIG 'C:\NOCONFIG' '-'         'NULL '         0    '='             1
add EMPTYDAT 'C:\EMPTYDAT' ''          'NULL '         0    '='             1
add CRFIRST  'C:\CRFIRST' '\r\n33\r\n' 'NULL '         0    '='             1
add NOCFG    'C:\NOCFG'   'x3'         '-'             0    '-'             1
add CFG201   'C:\CFG201'  'x1'         'N%0200d'       0    'FM 220'        3
add CFG202   'C:\CFG202'  'x1'         'N%0201d'       201  '='             1
# A directory is no file to DOS, whatever an emulator's own file layer would open.
add CFGDIR   'C:\CFGDIR'  'x1'         '/'             5    '/'             1
add DATDIR   'C:\DATDIR'  '/'          'NULL '         5    '='             1
add ROOT     'D:\'        'x3'         'NULL '         0    'ROLAND 330'    3
# Opened with read/write access even for reading, a read-only file stops the program at once.
if [ "$(id -u)" -ne 0 ] || [ "${#as_user[@]}" -gt 0 ]; then
    add RDONLY 'C:\RDONLY' 'x3'        'NULL '         5    '='             1
    chmod 444 "$work/c/RDONLY/LASTOR.CFG"
fi

# The stand-in game runs after SOUNDCFG in the same session, as the control script starts them.
mkdir -p "$work/c/GAME"
printf '23\r\n' >"$work/c/GAME/config.dat"
printf 'NULL ' >"$work/c/GAME/LASTOR.CFG"
{
    echo 'C:'
    echo 'cd \GAME'
    echo 'C:\BIN\SOUNDCFG.EXE'
    echo 'C:\BIN\LASTOR.EXE > C:\OUT\GAME.TXT'
    echo 'call C:\BIN\RC.BAT'
    echo 'echo %RC%> C:\OUT\GAME.RC'
} >>"$work/c/RUN.BAT"
crlf <"$work/c/RUN.BAT" >"$work/c/RUN.TMP" && mv "$work/c/RUN.TMP" "$work/c/RUN.BAT"

if [ "${#as_user[@]}" -gt 0 ]; then
    chown -R 65534:65534 "$work"
    "${as_user[@]}" test -w "$work/c" || {
        echo "the unprivileged user cannot reach $work" >&2
        exit 1
    }
fi

run_dosbox() {
    cat >"$work/dosbox.conf" <<CONF
[cpu]
cycles=max
[mixer]
nosound=true
[midi]
mpu401=none
[autoexec]
mount c "$work/c"
mount d "$work/d"
call C:\\RUN.BAT
exit
CONF
    HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        timeout 120 "${as_user[@]}" "$emulator" -conf "$work/dosbox.conf" -exit >"$work/dosbox.log" 2>&1 || {
        echo "$DOS_TEST_EMULATOR failed or timed out:" >&2
        tail -20 "$work/dosbox.log" >&2
        exit 1
    }
}

value() { tr -d '\r\n ' <"$1" 2>/dev/null || true; }

failures=0
fail() {
    echo "FAIL $1: $2"
    failures=$((failures + 1))
}

run_dosbox

for name in "${cases[@]}"; do
    dir=${case_dir[$name]}
    rc=$(value "$work/c/OUT/$name.RC")
    mode=$(value "$work/c/OUT/$name.VM")
    report=$(tr -d '\r' <"$work/c/OUT/$name.TXT" 2>/dev/null || true)
    [ "$rc" = "${case_rc[$name]}" ] || fail "$name" "exit status $rc, expected ${case_rc[$name]}"
    if [ "${rc:-0}" != 0 ]; then
        [ "$report" = "SOUNDCFG: Fehler $rc" ] || fail "$name" "report '$report'"
    else
        [ -z "$report" ] || fail "$name" "printed '$report' on a normal run"
    fi
    [ "$mode" = "${case_mode[$name]}" ] || fail "$name" "video mode $mode, expected ${case_mode[$name]}"
    cfg=$dir/LASTOR.CFG
    case ${case_expect[$name]} in
    -) [ ! -e "$cfg" ] || fail "$name" "LASTOR.CFG was created" ;;
    /) [ -d "$cfg" ] || fail "$name" "LASTOR.CFG is no longer a directory" ;;
    =)
        cmp -s "$cfg" <(printf -- "${case_cfg[$name]}") || fail "$name" "LASTOR.CFG changed"
        [ "$(date -r "$cfg" +%Y%m%d%H%M)" = "$old_time" ] || fail "$name" "LASTOR.CFG was rewritten"
        ;;
    *)
        cmp -s "$cfg" <(printf -- "${case_expect[$name]}") ||
            fail "$name" "LASTOR.CFG holds '$(cat -v "$cfg")'"
        ;;
    esac
    extra=$(find "$dir" -mindepth 1 -maxdepth 1 ! -iname config.dat ! -iname LASTOR.CFG -printf '%f ')
    [ -z "$extra" ] || fail "$name" "created $extra"
    echo "case $name: exit $rc, video mode $mode"
done

game=$(tr -d '\r' <"$work/c/OUT/GAME.TXT" 2>/dev/null || true)
grep -qx 'Der Lastor Zenit' <<<"$game" || fail GAME "no edition line in '$game'"
grep -qx 'Soundausgabe: Roland MT-32 an Port 330' <<<"$game" || fail GAME "no sound line in '$game'"
[ "$(value "$work/c/OUT/GAME.RC")" = 0 ] || fail GAME "stand-in game ended with $(value "$work/c/OUT/GAME.RC")"
echo "stand-in game: $(head -2 <<<"$game" | tr '\n' '|')"

# Second session: the same choice again finds the file already matching and leaves it alone;
# then the classic edition's stand-in game shows the FM device.
touch -t "$old_time" "$work/c/X1FM388/LASTOR.CFG"
printf '01\r\n' >"$work/c/GAME/config.dat"
printf 'FM 388' >"$work/c/GAME/LASTOR.CFG"
rm -f "$work/c/OUT/"*
[ "${#as_user[@]}" -eq 0 ] || chown -R 65534:65534 "$work/c/GAME"
{
    echo 'C:'
    echo 'cd \X1FM388'
    echo 'C:\BIN\SOUNDCFG.EXE > C:\OUT\AGAIN.TXT'
    echo 'call C:\BIN\RC.BAT'
    echo 'echo %RC%> C:\OUT\AGAIN.RC'
    echo 'cd \GAME'
    echo 'C:\BIN\SOUNDCFG.EXE'
    echo 'C:\BIN\PROBE.EXE K'
    echo 'C:\BIN\PROBE.EXE Q'
    echo 'call C:\BIN\RC.BAT'
    echo 'echo %RC%> C:\OUT\KEYSET.RC'
    echo 'C:\BIN\LASTOR.EXE > C:\OUT\GAME.TXT'
    echo 'C:\BIN\PROBE.EXE Q'
    echo 'call C:\BIN\RC.BAT'
    echo 'echo %RC%> C:\OUT\KEYLEFT.RC'
} | crlf >"$work/c/RUN.BAT"
run_dosbox
[ "$(value "$work/c/OUT/AGAIN.RC")" = 0 ] || fail AGAIN "exit status $(value "$work/c/OUT/AGAIN.RC")"
cmp -s "$work/c/X1FM388/LASTOR.CFG" <(printf 'FM 220') || fail AGAIN "LASTOR.CFG changed"
[ "$(date -r "$work/c/X1FM388/LASTOR.CFG" +%Y%m%d%H%M)" = "$old_time" ] ||
    fail AGAIN "LASTOR.CFG was rewritten on the second run"
game=$(tr -d '\r' <"$work/c/OUT/GAME.TXT" 2>/dev/null || true)
grep -qx 'Der Lastor (klassische Ausgabe)' <<<"$game" || fail GAME2 "no edition line in '$game'"
grep -qx 'Soundausgabe: FM-Synthese an Port 220' <<<"$game" || fail GAME2 "no sound line in '$game'"
# The key press waiting before the game starts ends it, and the game takes it.
[ "$(value "$work/c/OUT/KEYSET.RC")" = 1 ] || fail KEY "the probe's key press did not arrive"
[ "$(value "$work/c/OUT/KEYLEFT.RC")" = 0 ] || fail KEY "the stand-in game left the key press waiting"

echo "SOUNDCFG.EXE in $DOS_TEST_EMULATOR: $(stat -c %s "$soundcfg") bytes; ${#cases[@]} cases + second run; $failures failures"
[ "$failures" -eq 0 ]
