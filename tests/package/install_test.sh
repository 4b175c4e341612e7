#!/usr/bin/env bash
# install_test.sh BUILD_DIR: `cmake --install` with DESTDIR lays out exactly the expected files,
# the desktop files pass their validators, and the installed launcher finds its script and its
# game files.
set -euo pipefail
build=$1
id=de.derlastor.DerLastor
scratch=$(mktemp -d "${TMPDIR:-/tmp}/derlastor-install-XXXXXX")
launcher_pid=
cleanup() {
    [ -n "$launcher_pid" ] && kill -KILL -- "-$launcher_pid" 2>/dev/null
    rm -rf -- "$scratch"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$scratch/dest" cmake --install "$build" --prefix /opt/derlastor >/dev/null
prefix="$scratch/dest/opt/derlastor"

{
    echo bin/derlastor
    echo "share/applications/$id.desktop"
    echo "share/metainfo/$id.metainfo.xml"
    echo "share/icons/hicolor/scalable/apps/$id.svg"
    for side in 16 22 24 32 48 64 128 256 512; do
        echo "share/icons/hicolor/${side}x$side/apps/$id.png"
    done
    echo share/man/man6/derlastor.6.gz
    echo share/doc/derlastor/changelog.Debian.gz
    echo share/doc/derlastor/copyright
    # The resource tree, whatever it holds, as the launcher uses it from the build tree.
    (cd "$build/share/derlastor" && find . -type f | sed 's|^\./|share/derlastor/|')
} | LC_ALL=C sort >"$scratch/expected"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/installed"
diff -u "$scratch/expected" "$scratch/installed" || fail "installed tree differs from the expected one"
(cd "$build/share/derlastor" && find . -type f -exec cmp -- {} "$prefix/share/derlastor/{}" \;) ||
    fail "an installed resource differs from the build tree's"
[ -x "$prefix/bin/derlastor" ] || fail "launcher not executable"
[ -x "$prefix/share/derlastor/script/script.command" ] || fail "control script not executable"

for side in 16 22 24 32 48 64 128 256 512; do
    # A PNG's width and height stand big-endian at bytes 16 to 23.
    size=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${side}x$side/apps/$id.png" | tr -s ' ')
    [ "$size" = " 0 0 $((side >> 8)) $((side & 255)) 0 0 $((side >> 8)) $((side & 255))" ] ||
        fail "icon ${side}x$side has the size bytes$size"
done

# A validator older than the format's version 1.5 does not know SingleMainWindow yet; that one
# complaint is no fault of the entry, every other one is.
complaints=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1 |
    grep -v 'key "SingleMainWindow" in group "Desktop Entry", but keys extending the format' || true)
[ -z "$complaints" ] || fail "desktop entry invalid: $complaints"
grep -qx 'SingleMainWindow=true' "$prefix/share/applications/$id.desktop" ||
    fail "desktop entry lacks SingleMainWindow"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "AppStream metadata invalid"

# The installed launcher, started in an empty home, runs its control script, which copies the
# installed game files into the data folder. It leads a process group of its own, which its
# control script runs join.
home="$scratch/home"
mkdir -p "$home"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" \
    QT_QPA_PLATFORM=offscreen setsid "$prefix/bin/derlastor" >"$scratch/launcher.log" 2>&1 &
launcher_pid=$!
data="$home/.local/share/DerLastor"
for _ in $(seq 600); do
    [ -f "$data/classic/LASTOR.EXE" ] && [ -f "$data/zenit/LASTOR.EXE" ] && break
    kill -0 "$launcher_pid" 2>/dev/null || break
    sleep 0.1
done
for edition in classic zenit; do
    cmp -- "$prefix/share/derlastor/game/$edition/LASTOR.EXE" "$data/$edition/LASTOR.EXE" || {
        cat "$scratch/launcher.log" >&2
        fail "game files of $edition not copied from the installed app"
    }
done
kill -0 "$launcher_pid" 2>/dev/null || fail "launcher ended by itself"
# (Its way out on SIGTERM is tested elsewhere; here the signal may come while it still starts,
# and then a control script run can outlive it for a moment.)
kill -TERM "$launcher_pid"
wait "$launcher_pid" || true
for _ in $(seq 600); do
    kill -0 -- "-$launcher_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 -- "-$launcher_pid" 2>/dev/null && fail "a process of the launcher outlives it"
launcher_pid=
echo "1 passed, 0 failed"
