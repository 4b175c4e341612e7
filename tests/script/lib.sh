# Shared by the control-script tests: a throwaway HOME, a resource tree holding the real script
# and small game fixtures, a stand-in emulator, and checks that count failures.
# shellcheck shell=bash disable=SC2034
set -u

source_dir=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd -P)
failures=0

scratch=$(mktemp -d "${TMPDIR:-/tmp}/derlastor-script-XXXXXX")
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY DERLASTOR_LAUNCHER
mkdir -p "$HOME" "$XDG_CONFIG_HOME/DerLastor"

res="$scratch/res"
script="$res/script/script.command"
data="$XDG_DATA_HOME/DerLastor"
ini="$XDG_CONFIG_HOME/DerLastor/DerLastor.ini"
standin_bin="$scratch/standin-bin"
standin_record="$scratch/standin"

mkdir -p "$res/script" "$res/game/classic" "$res/game/zenit" "$standin_bin" "$standin_record"
cp -R "$source_dir/resources/script/." "$res/script/"
for edition in classic zenit; do
    printf 'NULL ' >"$res/game/$edition/LASTOR.CFG"
    # A .EXE without an MZ header runs as a .COM image: wait for a key, then end.
    printf '\xb4\x00\xcd\x16\xcd\x20' >"$res/game/$edition/LASTOR.EXE"
done
# Ends at once (int 20h); the text after it tells versions apart.
printf '\xcd\x20 SOUNDCFG v1' >"$res/game/SOUNDCFG.EXE"
printf '1.0\n' >"$res/version"
# The identity the build puts beside the resources, made by the build's own script: what a
# package update brings along with its files.
stamp_resources() {
    cmake "-DRESOURCE_DIR=$res" -P "$source_dir/tools/resource_identity/resource_identity.cmake"
}
stamp_resources

cp "$source_dir/tests/script/standin-dosbox-x" "$standin_bin/dosbox-x"
chmod +x "$standin_bin/dosbox-x"
export STANDIN_RECORD="$standin_record"
path_with_standin="$standin_bin:$PATH"

# A PATH with every usual program except the emulators (and desktop notifiers).
bare_bin="$scratch/bare-bin"
mkdir -p "$bare_bin"
for dir in /usr/local/bin /usr/bin /bin /usr/sbin /sbin; do
    [ -d "$dir" ] || continue
    for program in "$dir"/*; do
        name=${program##*/}
        case "$name" in
        dosbox | dosbox-x | flatpak | notify-send | zenity) continue ;;
        esac
        [ -e "$bare_bin/$name" ] || ln -s "$program" "$bare_bin/$name"
    done
done
path_bare="$bare_bin"
path_classic="$bare_bin:$scratch/classic-bin"
mkdir -p "$scratch/classic-bin"
ln -s "$(command -v dosbox)" "$scratch/classic-bin/dosbox"

cleanup() {
    local pid
    if [ -f "$data/dosbox-x.pid" ]; then
        pid=$(cat "$data/dosbox-x.pid")
        case "$pid" in '' | *[!0-9]*) ;; *) ps -ww -p "$pid" -o args= 2>/dev/null |
            grep -q -- "--conf $data/" && kill -KILL -- "-$pid" 2>/dev/null ;; esac
    fi
    for pid in "${helper_pids[@]}"; do
        { kill -KILL "$pid" && wait "$pid"; } 2>/dev/null
    done
    rm -rf -- "$scratch"
}
helper_pids=()
trap cleanup EXIT

run_script() { # PATH WORD
    PATH=$1 timeout 60 /bin/bash "$script" "$2"
}

check() { # WHAT CONDITION...
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what"
        failures=$((failures + 1))
    fi
}

file_is() { [ "$(od -An -c "$1" 2>/dev/null)" = "$(printf '%s' "$2" | od -An -c)" ]; }
has_line() { grep -qxF -- "$2" "$1"; }
lacks_text() { ! grep -qF -- "$2" "$1"; }
# The listing is taken first, so that the search text is not itself in it.
listed() {
    local listing
    listing=$(/bin/ps -ax)
    case "$listing" in *"dosbox-x --conf $data/"*) return 0 ;; esac
    return 1
}
not_listed() { ! listed; }
alive() {
    local state
    state=$(ps -p "$1" -o stat= 2>/dev/null) || return 1
    case "$state" in *Z*) return 1 ;; esac
}
gone() { ! alive "$1"; }

wait_until() { # TENTHS CONDITION...
    local limit=$1 tenths=0
    shift
    until "$@"; do
        [ "$tenths" -ge "$limit" ] && return 1
        sleep 0.1
        tenths=$((tenths + 1))
    done
}

write_ini() { # LINES...
    printf '%s\n' '[General]' "$@" >"$ini"
}

standin_count() { find "$standin_record" -name '*.args' | wc -l; }

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        [ -f "$data/script.log" ] && { echo '--- script.log'; cat "$data/script.log"; }
        exit 1
    fi
    exit 0
}
