# shellcheck shell=bash
# Sourced by scripts/check-release and the clean-system package test.
# apt_sources: "URI SUITE" for each Debian source in this machine's apt configuration, one a line.
apt_sources() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -e 's/\[[^]]*\]//' -- "$f" | awk '$1 == "deb" { print $2, $3 }'
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
            {
                deb = 0; uris = ""; suites = ""
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^Types:/ && (" " substr($i, 7) " ") ~ / deb /) deb = 1
                    if ($i ~ /^URIs:/) uris = substr($i, 6)
                    if ($i ~ /^Suites:/) suites = substr($i, 8)
                }
                if (!deb) next
                n = split(uris, u, " "); m = split(suites, s, " ")
                for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b]
            }' "$f"
    done
}

# release_sources RELEASE: the apt lines for RELEASE (main, -updates, -security) from the archives
# this machine takes its own release from, one a line; status 1 when there is none.
release_sources() {
    local own archive security
    own=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
    archive=$(apt_sources | awk -v s="$own" '$2 == s { print $1; exit }')
    security=$(apt_sources | awk -v s="$own-security" '$2 == s { print $1; exit }')
    [ -n "$archive" ] || return 1
    printf 'deb %s %s main\n' "$archive" "$1" "$archive" "$1-updates"
    [ -z "$security" ] || printf 'deb %s %s main\n' "$security" "$1-security"
}
