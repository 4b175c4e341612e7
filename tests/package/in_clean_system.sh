#!/usr/bin/env bash
# Runs inside the clean Debian root: in_clean_system.sh install EMULATOR | session EMULATOR | purge,
# EMULATOR being the package apt must choose for the game, dosbox-x or (without it) dosbox.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8
id=de.derlastor.DerLastor
user=spieler
home=/home/$user
data=$home/.local/share/DerLastor
ini=$home/.config/DerLastor/DerLastor.ini
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
apt() {
    apt-get -o Dpkg::Use-Pty=0 -o APT::Keep-Downloaded-Packages=true -qq "$@"
}
# waits up to a minute for a command to succeed
wait_for() {
    local _
    for _ in $(seq 600); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

emulator=${2:-}
case $1 in
install)
    apt update
    # Only the package itself: its dependencies must all come from the archive.
    (cd /tmp && apt install -y --no-install-recommends ./derlastor_*.deb) >/tmp/apt.log 2>&1 ||
        { cat /tmp/apt.log >&2; fail "apt-get install of the package"; }
    command -v derlastor >/dev/null || [ -x /usr/games/derlastor ] || fail "no launcher installed"
    installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
    installed "$emulator" || fail "apt did not choose $emulator for the game"
    if [ "$emulator" = dosbox-x ]; then
        ! installed dosbox || fail "apt pulled classic dosbox next to dosbox-x"
    fi
    # What the test itself needs, apart from the package.
    apt install -y --no-install-recommends xvfb xdotool netpbm >/tmp/apt-tools.log 2>&1 ||
        { cat /tmp/apt-tools.log >&2; fail "apt-get install of the test tools"; }
    echo "$user:x:1000:1000::$home:/bin/bash" >>/etc/passwd
    echo "$user:x:1000:" >>/etc/group
    # A user who has played before: settings, and a game of their own that waits for a key.
    mkdir -p "$data/classic" "$data/zenit" "${ini%/*}"
    printf '[General]\nDarstellung=0\n' >"$ini"
    for edition in classic zenit; do
        printf '\xb4\x00\xcd\x16\xcd\x20' >"$data/$edition/LASTOR.EXE"
    done
    if [ "$emulator" = dosbox-x ]; then
        # The shader and the MT-32, which only DOSBox-X has; the MT-32 with two small stand-ins
        # for the ROMs, made known to the installed script's table (this root is thrown away).
        printf 'Shader=1\nSoundausgabe=3\n' >>"$ini"
        mkdir -p "$data/mt32"
        printf 'stand-in control ROM' >"$data/mt32/control.rom"
        printf 'stand-in PCM ROM, longer' >"$data/mt32/pcm.rom"
        for rom in control pcm; do
            printf 'mt32\t%s\tstand-in\t%s\t%s\n' "$rom" "$(wc -c <"$data/mt32/$rom.rom")" \
                "$(sha1sum <"$data/mt32/$rom.rom" | cut -c1-40)"
        done >>/usr/share/derlastor/script/mt32-roms.tsv
    fi
    chown -R 1000:1000 "$home"
    ;;
session)
    mkdir -p /tmp/fb /tmp/shots
    Xvfb :7 -screen 0 1920x1200x24 -nolisten tcp -noreset -fbdir /tmp/fb >/tmp/xvfb.log 2>&1 &
    wait_for test -S /tmp/.X11-unix/X7 || { cat /tmp/xvfb.log >&2; fail "Xvfb did not come up"; }
    export DISPLAY=:7
    shot() {
        xwdtopnm /tmp/fb/Xvfb_screen0 2>/dev/null | pnmtopng >"/tmp/shots/$1.png"
    }
    # Started as the desktop entry starts it, by a user with Debian's usual PATH.
    exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$id.desktop")
    # shellcheck disable=SC2086 # the Exec line is split into words like a desktop would
    setpriv --reuid=1000 --regid=1000 --clear-groups \
        env -i HOME=$home USER=$user LOGNAME=$user DISPLAY=$DISPLAY LANG=C.UTF-8 LANGUAGE=de \
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
        $exec_line >/tmp/launcher.log 2>&1 &
    launcher=$!
    window=
    find_window() { window=$(xdotool search --onlyvisible --name '^Der Lastor$' | head -n 1) && [ -n "$window" ]; }
    wait_for find_window || { cat /tmp/launcher.log >&2; fail "no launcher window"; }
    # Out of the way of the emulator's window, which opens at the top left.
    xdotool windowmove --sync "$window" 1300 500
    # The ROM indicator's first answer may still change the window; on a busy machine that
    # can come after the move. Aimed only once the check is in and the place holds still.
    wait_for test -s "$data/mt32.state" || fail "the window's ROM check never answered"
    place=''
    settled() {
        local now
        now=$(xdotool getwindowgeometry --shell "$window") || return 1
        [ "$now" = "$place" ] && return 0
        place=$now
        sleep 0.5
        return 1
    }
    wait_for settled || fail "the launcher window never held still"
    eval "$place"
    # The start and the stop button take turns at the bottom right.
    xdotool mousemove $((X + WIDTH - 70)) $((Y + HEIGHT - 35))
    sleep 1
    shot window
    emulator_listed() { pgrep -f '^dosbox-x --conf ' >/dev/null; }
    emulator_gone() { ! emulator_listed; }
    xdotool click 1
    wait_for emulator_listed || {
        shot no-emulator
        cat /tmp/launcher.log "$data/script.log" >&2
        ps -eo pid,stat,etime,args >&2
        fail "no emulator after Start"
    }
    pid=$(pgrep -f '^dosbox-x --conf ' | head -n 1)
    conf=$(tr '\0' '\n' <"/proc/$pid/cmdline" | sed -n 3p)
    exe=$(readlink "/proc/$pid/exe")
    [ "$exe" = "$(readlink -f "/usr/bin/$emulator")" ] || fail "the game runs in $exe, not in $emulator"
    emulator_window() { xdotool search --onlyvisible --name '^DOSBox' >/dev/null; }
    wait_for emulator_window || fail "the emulator shows no window"
    sleep 2
    shot game
    xdotool mousemove $((X + WIDTH - 70)) $((Y + HEIGHT - 35)) click 1
    wait_for emulator_gone || fail "emulator still running after Stop"
    if [ "$emulator" = dosbox-x ]; then
        # DOSBox-X drops what it does not take without a word, so it reports back what it read.
        check=/tmp/readback
        mkdir -p "$check/c"
        chown -R 1000:1000 "$check"
        {
            sed '/^\[autoexec\]/,$d' "$conf"
            printf '[autoexec]\n@echo off\nmount c "%s"\nc:\n' "$check/c"
            for key in "render glshader" "midi mididevice" "midi mt32.model" "midi mt32.romdir"; do
                printf 'config -get "%s" >> VALUES.TXT\n' "$key"
            done
            printf 'exit\n'
        } >"$check/check.conf"
        setpriv --reuid=1000 --regid=1000 --clear-groups \
            env -i HOME=$home DISPLAY=$DISPLAY PATH=/usr/bin:/bin \
            timeout 120 dosbox-x --conf "$check/check.conf" >"$check/log" 2>&1 </dev/null || true
        [ -f "$check/c/VALUES.TXT" ] || { cat "$check/log" >&2; fail "DOSBox-X reported no keys back"; }
        tr -d '\r' <"$check/c/VALUES.TXT" >"$check/values"
        printf '%s\n' sharp mt32 mt32 "$data/mt32-dosbox/" >"$check/expected"
        diff -u "$check/expected" "$check/values" || fail "DOSBox-X read other keys than the launcher chose"
    fi
    cp "$data/script.log" /tmp/shots/
    kill -TERM "$launcher"
    wait "$launcher" || fail "launcher ended with $? on SIGTERM"
    ;;
purge)
    (cd "$home" && find . -type f -exec sha256sum {} + | sort) >/tmp/before
    grep -q ' ./.config/DerLastor/DerLastor.ini$' /tmp/before || fail "no settings before the purge"
    apt purge -y derlastor >/tmp/purge.log 2>&1 || { cat /tmp/purge.log >&2; fail "apt-get purge"; }
    ! dpkg-query -W -f='${Status}' derlastor 2>/dev/null | grep -q installed || fail "still installed"
    for gone in /usr/games/derlastor /usr/share/derlastor "/usr/share/applications/$id.desktop"; do
        [ ! -e "$gone" ] || fail "$gone left after the purge"
    done
    (cd "$home" && find . -type f -exec sha256sum {} + | sort) >/tmp/after
    diff -u /tmp/before /tmp/after || fail "the user's files changed in the purge"
    ;;
*)
    fail "unknown step $1"
    ;;
esac
