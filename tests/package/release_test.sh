#!/usr/bin/env bash
# release_test.sh SOURCE_DIR: scripts/check-release for Debian 13 (ctest label release, which
# CI runs and `scripts/test -LE release` leaves out): set-up, build and tests in a clean root.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root"
    exit 77
fi
# Inside the root a release check made, the check would only repeat itself.
if [ -n "${DERLASTOR_RELEASE_CHECK:-}" ]; then
    echo "SKIP: runs inside the release check for $DERLASTOR_RELEASE_CHECK"
    exit 77
fi
exec "$1/scripts/check-release" trixie
