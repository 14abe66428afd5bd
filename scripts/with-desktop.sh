#!/usr/bin/env bash
# Runs a command beside private test desktops, then stops them. Each desktop is a private
# X server (Xvfb), a private PulseAudio server whose only sink is a null sink, a private
# speech-dispatcher speaking with espeak-ng through that sink and a private D-Bus session
# bus. The command sees the first desktop's DISPLAY, PULSE_SERVER, SPEECHD_ADDRESS,
# DBUS_SESSION_BUS_ADDRESS and LECTERN_TEST_SINK (the null sink's name; its monitor records
# what was played), and LECTERN_DESKTOPS, the folder holding every desktop's settings
# (N/env, and desktops.json for CTest).
#
# A test that needs the X server or the sink has a desktop to itself: CTest hands out the
# desktops (LECTERN_DESKTOP_COUNT of them, three by default) as resources, and the test
# takes its desktop's settings (tests/support/testenvironment.cpp). A ctest command is
# told of the desktops here.
set -euo pipefail

runtime=$(mktemp -d /tmp/lectern-desktop.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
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

sound_server_answers() { PULSE_SERVER=$1 pactl info > /dev/null 2>&1; }

# start_desktop DIR: starts a desktop whose files live in DIR and writes its settings to
# DIR/env, a line for each variable.
start_desktop() {
    local dir=$1
    mkdir -m 700 "$dir"
    # LECTERN_SCREEN sizes the screen (WIDTHxHEIGHTxDEPTH): a larger one shows the designed
    # window at QT_SCALE_FACTOR=2.
    Xvfb -displayfd 3 -screen 0 "${LECTERN_SCREEN:-1280x1024x24}" -nolisten tcp 3> "$dir/display" 2> "$dir/xvfb.log" &
    pids+=($!)
    wait_for Xvfb "$dir/xvfb.log" test -s "$dir/display"
    local display=":$(head -n1 "$dir/display")"

    local sink=lectern_null
    local pulse="unix:$dir/pulse-native"
    XDG_RUNTIME_DIR="$dir" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
        -L "module-null-sink sink_name=$sink rate=44100 channels=1" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/pulse-native" \
        2> "$dir/pulse.log" &
    pids+=($!)
    wait_for PulseAudio "$dir/pulse.log" sound_server_answers "$pulse"
    # An idle null sink wakes only every two seconds, so a stream opened then waits up to
    # two seconds for its first sound, where a sound card starts at once. A silent stream
    # asking for low latency keeps the sink awake, as a card would be.
    PULSE_SERVER=$pulse pacat --playback --device="$sink" --latency-msec=20 --raw --format=s16le --rate=44100 --channels=1 \
        /dev/zero > /dev/null 2>&1 &
    pids+=($!)

    # The system's configuration, with espeak-ng as the only module, playing through the
    # desktop's sound server.
    mkdir -p "$dir/speechd"
    cp -r /etc/speech-dispatcher "$dir/speechd/conf"
    printf '%s\n' 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' 'DefaultModule espeak-ng' \
        'AudioOutputMethod "pulse"' >> "$dir/speechd/conf/speechd.conf"
    XDG_RUNTIME_DIR="$dir" PULSE_SERVER=$pulse speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
        --socket-path "$dir/speechd/speechd.sock" --config-dir "$dir/speechd/conf" \
        --pid-file "$dir/speechd/pid" --log-dir "$dir/speechd" > "$dir/speechd.log" 2>&1 &
    pids+=($!)
    wait_for speech-dispatcher "$dir/speechd.log" test -S "$dir/speechd/speechd.sock"

    # A session bus of its own: the reader's media controls (MPRIS) register on it, and the
    # tests drive them from outside as the desktop would, without reaching the user's bus.
    # The services it starts see a KDE desktop, so the desktop portal takes KDE's backend,
    # which offers global shortcuts; they keep their settings (KDE's shortcuts) in the
    # desktop's own folder, not the user's.
    XDG_CURRENT_DESKTOP=KDE XDG_CONFIG_HOME="$dir/config" DISPLAY=$display XDG_RUNTIME_DIR="$dir" \
        dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/bus" 2> "$dir/bus.log" &
    pids+=($!)
    wait_for dbus-daemon "$dir/bus.log" test -S "$dir/bus"

    printf '%s\n' "DISPLAY=$display" "XDG_RUNTIME_DIR=$dir" "LECTERN_TEST_SINK=$sink" "PULSE_SERVER=$pulse" \
        "SPEECHD_ADDRESS=unix_socket:$dir/speechd/speechd.sock" "DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus" > "$dir/env"
}

count=${LECTERN_DESKTOP_COUNT:-3}
slots=()
for ((desktop = 0; desktop < count; ++desktop)); do
    start_desktop "$runtime/$desktop"
    slots+=("{\"id\": \"$desktop\", \"slots\": 1}")
done
(IFS=,; printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktop": [%s]}]}\n' "${slots[*]}") > "$runtime/desktops.json"
export LECTERN_DESKTOPS=$runtime
set -a
# shellcheck source=/dev/null
source "$runtime/0/env"
set +a

echo "Test desktops: $count in $runtime; the first: DISPLAY=$DISPLAY PULSE_SERVER=$PULSE_SERVER SPEECHD_ADDRESS=$SPEECHD_ADDRESS DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS sink=$LECTERN_TEST_SINK"
if [[ $(basename "$1") == ctest ]]; then
    "$1" --resource-spec-file "$runtime/desktops.json" "${@:2}"
else
    "$@"
fi
