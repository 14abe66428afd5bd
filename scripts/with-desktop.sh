#!/usr/bin/env bash
# Runs a command with a private X server (Xvfb), a private PulseAudio server whose only
# sink is a null sink, a private speech-dispatcher speaking with espeak-ng through
# that sink, and a private D-Bus session bus, then stops them. The command sees DISPLAY,
# PULSE_SERVER, SPEECHD_ADDRESS, DBUS_SESSION_BUS_ADDRESS and LECTERN_TEST_SINK (the null
# sink's name; its monitor records what was played).
set -euo pipefail

runtime=$(mktemp -d /tmp/lectern-desktop.XXXXXX)
xvfb_pid=""
pulse_pid=""
speechd_pid=""
bus_pid=""
cleanup() {
    [[ -n "$bus_pid" ]] && kill "$bus_pid" 2>/dev/null || true
    [[ -n "$speechd_pid" ]] && kill "$speechd_pid" 2>/dev/null || true
    [[ -n "$pulse_pid" ]] && kill "$pulse_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

# wait_for NAME LOG CONDITION...: waits up to ten seconds for CONDITION to hold; when it
# does not, says that NAME did not start, shows its LOG and ends the run.
wait_for() {
    local name=$1 log=$2
    shift 2
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    echo "$name did not start:"
    cat "$log"
    exit 1
}

# LECTERN_SCREEN sizes the screen (WIDTHxHEIGHTxDEPTH): a larger one shows the designed
# window at QT_SCALE_FACTOR=2.
Xvfb -displayfd 3 -screen 0 "${LECTERN_SCREEN:-1280x1024x24}" -nolisten tcp 3> "$runtime/display" 2> "$runtime/xvfb.log" &
xvfb_pid=$!
wait_for Xvfb "$runtime/xvfb.log" test -s "$runtime/display"
export DISPLAY=":$(head -n1 "$runtime/display")"

export LECTERN_TEST_SINK=lectern_null
export XDG_RUNTIME_DIR="$runtime"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    -L "module-null-sink sink_name=$LECTERN_TEST_SINK rate=44100 channels=1" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$runtime/pulse-native" \
    2> "$runtime/pulse.log" &
pulse_pid=$!
export PULSE_SERVER="unix:$runtime/pulse-native"
sound_server_answers() { pactl info > /dev/null 2>&1; }
wait_for PulseAudio "$runtime/pulse.log" sound_server_answers
# An idle null sink wakes only every two seconds, so a stream opened then waits up to two
# seconds for its first sound, where a sound card starts at once. A silent stream asking
# for low latency keeps the sink awake, as a card would be.
pacat --playback --device="$LECTERN_TEST_SINK" --latency-msec=20 --raw --format=s16le --rate=44100 --channels=1 \
    /dev/zero > /dev/null 2>&1 &

# The system's configuration, with espeak-ng as the only module, playing through the
# private sound server.
mkdir -p "$runtime/speechd"
cp -r /etc/speech-dispatcher "$runtime/speechd/conf"
printf '%s\n' 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' 'DefaultModule espeak-ng' \
    'AudioOutputMethod "pulse"' >> "$runtime/speechd/conf/speechd.conf"
speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
    --socket-path "$runtime/speechd/speechd.sock" --config-dir "$runtime/speechd/conf" \
    --pid-file "$runtime/speechd/pid" --log-dir "$runtime/speechd" > "$runtime/speechd.log" 2>&1 &
speechd_pid=$!
export SPEECHD_ADDRESS="unix_socket:$runtime/speechd/speechd.sock"
wait_for speech-dispatcher "$runtime/speechd.log" test -S "$runtime/speechd/speechd.sock"

# A session bus of its own: the reader's media controls (MPRIS) register on it, and the
# tests drive them from outside as the desktop would, without reaching the user's bus.
# The services it starts see a KDE desktop, so the desktop portal takes KDE's backend,
# which offers global shortcuts; they keep their settings (KDE's shortcuts) in the run's
# own folder, not the user's.
XDG_CURRENT_DESKTOP=KDE XDG_CONFIG_HOME="$runtime/config" dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus" 2> "$runtime/bus.log" &
bus_pid=$!
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus"
wait_for dbus-daemon "$runtime/bus.log" test -S "$runtime/bus"

echo "Test desktop: DISPLAY=$DISPLAY PULSE_SERVER=$PULSE_SERVER SPEECHD_ADDRESS=$SPEECHD_ADDRESS DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS sink=$LECTERN_TEST_SINK"
"$@"
