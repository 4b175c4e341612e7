#!/bin/bash
# kwin_test.sh LAUNCHER ACTIVATION_TOKEN: the launcher under KDE's kwin, headless (kwin_wayland --virtual with
# XWayland). Through XWayland, window_manager_test.sh's checks (the stored place, the keyboard,
# a second start); natively on Wayland, a second start with an activation token from the
# compositor must leave the first window active or asking for attention, as a kwin script reads.
set -euo pipefail
launcher=$1
here=$(cd "$(dirname "$0")" && pwd)
token_helper=$2
kwin=$(command -v kwin_wayland)
# Debian gives kwin a file capability, which a container without new privileges refuses to
# start; as root the test drops it.
if [ -n "$(getcap "$kwin" 2>/dev/null)" ] && [ "$(id -u)" -eq 0 ]; then
    setcap -r "$kwin"
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/derlastor-kwin-XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

session() { # NAME COMMAND: runs COMMAND as kwin's session, ended with it
    QT_LOGGING_RULES='kwin_scripting*=true;js*=true' \
        timeout 300 dbus-run-session -- "$kwin" --virtual --width 1920 --height 1080 \
        --socket "derlastor-$1" --xwayland --exit-with-session "$2" >"$scratch/$1.log" 2>&1 || true
}

session x11 "bash -c 'bash \"$here/window_manager_test.sh\" \"$launcher\" true >\"$scratch/x11.out\" 2>&1 && touch \"$scratch/x11.ok\"'"
if [ ! -e "$scratch/x11.ok" ]; then
    cat "$scratch/x11.out" >&2
    exit 1
fi
grep 'window_manager_test' "$scratch/x11.out"

# Natively on Wayland: a foreign window holds the focus, then the second start comes.
cat >"$scratch/state.js" <<'JS'
// KWin 6 (Debian 13) names the list windowList, KWin 5 (Debian 12) clientList.
var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < all.length; i++)
    print("derlastor-window " + all[i].resourceClass + " active=" + all[i].active +
          " demands=" + all[i].demandsAttention);
JS
cat >"$scratch/wayland.sh" <<SH
#!/bin/bash
export QT_QPA_PLATFORM=wayland HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_DATA_HOME="$scratch/home/.local/share"
mkdir -p "\$HOME"
"$launcher" >"$scratch/first.log" 2>&1 &
first=\$!
sleep 3
xmessage -geometry 300x200+0+0 davor &
foreign=\$!
sleep 2
token=\$("$token_helper" 2>/dev/null || true)
XDG_ACTIVATION_TOKEN=\$token "$launcher" >"$scratch/second.log" 2>&1 && touch "$scratch/second.ok"
sleep 1.5
reply=\$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.loadScript string:"$scratch/state.js")
id=\$(echo "\$reply" | awk '/int32/ {print \$2}')
dbus-send --session --print-reply --dest=org.kde.KWin "/\$id" org.kde.kwin.Script.run >/dev/null
sleep 1
kill -0 \$first && touch "$scratch/first.alive"
kill \$first \$foreign
wait \$first
SH
session wayland "bash $scratch/wayland.sh"
[ -e "$scratch/second.ok" ] || { echo "kwin_test: the second start failed" >&2; exit 1; }
[ -e "$scratch/first.alive" ] || { echo "kwin_test: the first launcher ended" >&2; exit 1; }
state=$(grep 'derlastor-window derlastor\|derlastor-window de.derlastor' "$scratch/wayland.log" | tail -1 || true)
if ! grep -q 'derlastor-window' "$scratch/wayland.log"; then
    # This kwin keeps a script's print to itself: nothing tells the state (77: skipped).
    echo "kwin_test (Wayland): skipped, kwin printed nothing of its script" >&2
    exit 77
fi
case "$state" in
*active=true*) echo "kwin_test (Wayland): second start: active" ;;
*demands=true*) echo "kwin_test (Wayland): second start: urgent" ;;
*)
    echo "kwin_test: the second start neither raised the window nor marked it: $state" >&2
    grep 'derlastor-window' "$scratch/wayland.log" >&2 || true
    exit 1
    ;;
esac
