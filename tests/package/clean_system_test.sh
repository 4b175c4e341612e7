#!/usr/bin/env bash
# clean_system_test.sh PACKAGE_DIR CACHE_DIR: installs the package (derlastor_*.deb there) into a
# minimal Debian of this machine's own release made from Debian's archive, plays a session there
# under Xvfb and purges the package again; then the same in a minimal Debian 13, whose archive
# has DOSBox-X, when this machine's release is older (a package built on a release installs on
# the later ones, not on the earlier).
# Needs root. The root file systems live in CACHE_DIR (kept between runs, as are the base images
# and apt's downloads); everything that runs inside has mount, process, IPC and (for the session)
# network namespaces of its own, so its mounts and processes end with it, whatever happens.
set -euo pipefail
deb=$(echo "$1"/derlastor_*.deb)
cache=$2
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root"
    exit 77
fi
for tool in mmdebstrap unshare chroot mount; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool missing" >&2; exit 1; }
done
[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }

# shellcheck source=../../scripts/apt-sources.sh
. "$here/../../scripts/apt-sources.sh"
codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
version=$(sed -n 's/^VERSION_ID=//p' /etc/os-release | tr -d '"')
if ! release_sources "$codename" >/dev/null; then
    echo "FAIL: no Debian archive for '$codename' in this machine's apt sources" >&2
    exit 1
fi
releases=("$codename")
# The emulator apt must choose from the package's "dosbox-x | dosbox" on this machine's release:
# Debian 13 is the first with DOSBox-X in its archive.
own_emulator=dosbox-x
case $version in
[0-9] | 1[0-2]) releases+=(trixie) own_emulator=dosbox ;;
esac

mkdir -p "$cache/apt-archives"
root="$cache/root"
# Refuses to delete a root that anything is still mounted in (it would reach into the host).
remove_root() {
    if awk -v r="$root/" 'index($5 "/", r) == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
        echo "FAIL: something is still mounted below $root; left in place" >&2
        return 1
    fi
    rm -rf --one-file-system -- "$root"
}
trap remove_root EXIT

# in_root [--net] COMMAND...: runs COMMAND in the root, in namespaces of its own; --net cuts it
# off from the network (and from other X servers' abstract sockets).
in_root() {
    local net=()
    if [ "$1" = --net ]; then
        net=(--net)
        shift
    fi
    # shellcheck disable=SC2016 # expanded by the inner shell
    unshare --mount --propagation private --pid --ipc --uts --fork --kill-child "${net[@]}" \
        --mount-proc="$root/proc" /bin/bash -euc '
            root=$1 archives=$2
            shift 2
            mount -t tmpfs -o mode=755,nosuid dev "$root/dev"
            for node in null zero full random urandom tty; do
                touch "$root/dev/$node"
                mount --bind "/dev/$node" "$root/dev/$node"
            done
            mkdir -p "$root/dev/pts" "$root/dev/shm"
            mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
            ln -s /proc/self/fd "$root/dev/fd"
            mount --bind "$archives" "$root/var/cache/apt/archives"
            exec chroot "$root" "$@"' in_root "$root" "$archives" "$@"
}
step() { # [--net] STEP ARGS...
    local net=()
    if [ "$1" = --net ]; then
        net=(--net)
        shift
    fi
    in_root "${net[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin /bin/bash /tmp/in_clean_system.sh "$@"
}

passed=0
for release in "${releases[@]}"; do
    echo "=== Debian $release"
    mapfile -t sources < <(release_sources "$release")
    emulator=dosbox-x
    [ "$release" = "$codename" ] && emulator=$own_emulator
    base="$cache/$release-apt.tar"
    if [ ! -s "$base" ]; then
        echo "== making a minimal Debian $release"
        rm -f -- "$cache/new.tar"
        (
            # mmdebstrap names a pipe to apt's hooks by its number, which /bin/sh takes in one
            # digit only; descriptors a test runner left open push that number to two.
            for fd in /proc/self/fd/*; do
                fd=${fd##*/}
                if [ "$fd" -gt 2 ]; then
                    exec {fd}>&-
                fi
            done
            exec unshare --mount --propagation private \
                mmdebstrap --mode=root --variant=apt "$release" "$cache/new.tar" "${sources[@]}"
        )
        mv -- "$cache/new.tar" "$base"
    fi
    # Each release's downloads apart: the same name may stand for other contents.
    archives="$cache/apt-archives/$release"
    mkdir -p "$archives/partial"
    shots="$cache/screenshots/$release"
    remove_root
    mkdir -p "$root" "$shots"
    tar -C "$root" -xf "$base"
    cp -- "$deb" "$here/in_clean_system.sh" "$root/tmp/"
    # (A link there could point out of the root.)
    rm -f -- "$root/etc/resolv.conf"
    cat /etc/resolv.conf >"$root/etc/resolv.conf"

    echo "== apt-get install ./$(basename -- "$deb")"
    step install "$emulator"
    echo "== session under Xvfb"
    # The screenshots tell most about a failed session; they outlive the root either way.
    session=0
    step --net session "$emulator" || session=$?
    cp -- "$root"/tmp/shots/* "$shots/" 2>/dev/null || true
    echo "screenshots: $shots"
    [ "$session" -eq 0 ] || exit "$session"
    echo "== apt-get purge"
    step --net purge
    passed=$((passed + 1))
done
echo "$passed passed, 0 failed"
