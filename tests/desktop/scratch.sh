# shellcheck shell=bash
# remove_scratch DIR: a control script the launcher left to its bounded quit may still be
# writing the data folder in DIR for a moment, so the removal is tried again for up to ten
# seconds.
remove_scratch() {
    for _ in $(seq 100); do
        rm -rf -- "$1" 2>/dev/null && return
        sleep 0.1
    done
    rm -rf -- "$1"
}
