#!/usr/bin/env bash
# Runs a command with a private X server (Xvfb) and a private PulseAudio server whose
# only sink is a null sink, then stops both. The command sees DISPLAY, PULSE_SERVER and
# LECTERN_TEST_SINK (the null sink's name; its monitor records what was played).
set -euo pipefail

runtime=$(mktemp -d /tmp/lectern-desktop.XXXXXX)
xvfb_pid=""
pulse_pid=""
cleanup() {
    [[ -n "$pulse_pid" ]] && kill "$pulse_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$runtime/display" 2> "$runtime/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$runtime/display" ]] && break
    sleep 0.1
done
[[ -s "$runtime/display" ]] || { echo "Xvfb did not start:"; cat "$runtime/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$runtime/display")"

export LECTERN_TEST_SINK=lectern_null
export XDG_RUNTIME_DIR="$runtime"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    -L "module-null-sink sink_name=$LECTERN_TEST_SINK rate=44100 channels=1" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$runtime/pulse-native" \
    2> "$runtime/pulse.log" &
pulse_pid=$!
export PULSE_SERVER="unix:$runtime/pulse-native"
for _ in $(seq 100); do
    pactl info > /dev/null 2>&1 && break
    sleep 0.1
done
pactl info > /dev/null 2>&1 || { echo "PulseAudio did not start:"; cat "$runtime/pulse.log"; exit 1; }

echo "Test desktop: DISPLAY=$DISPLAY PULSE_SERVER=$PULSE_SERVER sink=$LECTERN_TEST_SINK"
"$@"
