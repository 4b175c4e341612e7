# Shared by the tests that run the real DOSBox-X: the control-script test frame, with the
# build's SOUNDCFG and stand-in game in place of the small fixtures, and DOSBox-X reporting
# back the configuration it read.
# shellcheck shell=bash disable=SC2034
display=${DISPLAY:-}
# shellcheck source=../script/lib.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/../script/lib.sh"

build_dir=${1:?usage: $0 BUILD_DIR}
rm -rf -- "$res/game"
cp -R "$build_dir/share/derlastor/game" "$res/game"
stamp_resources

if ! command -v dosbox-x >/dev/null ||
    ! dosbox-x -version 2>&1 | grep -q '^DOSBox-X version'; then
    echo "FAIL no DOSBox-X on PATH (PATH=\$(scripts/dosbox-x):\$PATH gets one)"
    exit 1
fi
# The tests that need a screen run under Xvfb; the others stay headless.
if [ -n "$display" ]; then
    export DISPLAY=$display
    unset SDL_VIDEODRIVER
fi

# The keys of a generated configuration, one "section|key|value" a line, up to [autoexec].
conf_keys() { # FILE
    awk '
        /^\[autoexec\]/ { exit }
        /^\[/ { section = substr($0, 2, length($0) - 2); next }
        /=/ { i = index($0, "="); print section "|" substr($0, 1, i - 1) "|" substr($0, i + 1) }
    ' "$1"
}

# DOSBox-X ignores unknown sections and keys and most bad values without a word, so it is asked
# for each key's value itself: a copy of FILE whose [autoexec] has `config -get` write them all
# to a file on its drive C:. Each key must come back with the value written.
reported_back() { # FILE WHAT
    local file=$1 what=$2 check_dir="$scratch/config-check" section key value answer
    local -a keys=()
    rm -rf -- "$check_dir"
    mkdir -p "$check_dir/c"
    mapfile -t keys < <(conf_keys "$file")
    {
        sed '/^\[autoexec\]/,$d' "$file"
        printf '[autoexec]\n@echo off\nmount c "%s"\nc:\n' "$check_dir/c"
        for entry in "${keys[@]}"; do
            IFS='|' read -r section key _ <<<"$entry"
            printf 'config -get "%s %s" >> VALUES.TXT\n' "$section" "$key"
        done
        printf 'exit\n'
    } >"$check_dir/check.conf"
    timeout 60 dosbox-x --conf "$check_dir/check.conf" >"$check_dir/log" 2>&1
    check "$what: DOSBox-X answered for the ${#keys[@]} keys" [ -f "$check_dir/c/VALUES.TXT" ]
    local -a answers=()
    [ -f "$check_dir/c/VALUES.TXT" ] && mapfile -t answers < <(tr -d '\r' <"$check_dir/c/VALUES.TXT")
    local i=0
    for entry in "${keys[@]}"; do
        IFS='|' read -r section key value <<<"$entry"
        answer=${answers[i]-}
        check "$what: [$section] $key reads back as '$value'" [ "$answer" = "$value" ]
        i=$((i + 1))
    done
}
