# Sourced by the groups' run.sh. Each measurement is a function run by `step NAME FUNCTION
# [ARGS...]`: when it fails, the step prints "NAME: failed" (the cause on stderr) and the
# group goes on with the next; `finish` then exits non-zero if any step failed.
failed_steps=0

step() {
    local name=$1 status=0
    shift
    # Started apart and waited for, so that `set -e` still stops the step at its first
    # failing command (it is ignored inside a condition or a || list).
    "$@" &
    wait $! || status=$?
    if [[ $status -ne 0 ]]; then
        echo "$name: failed"
        echo "$name: failed with exit status $status" >&2
        failed_steps=$((failed_steps + 1))
    fi
}

finish() {
    [[ $failed_steps -eq 0 ]]
}
