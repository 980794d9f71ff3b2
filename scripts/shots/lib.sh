# Helpers for taking pictures of the real console under Xvfb. Source it from a
# picture script (bash), then:
#
#   shots_display [WIDTHxHEIGHT]         start Xvfb on a display no one uses
#                                        (default 1280x820) and export DISPLAY;
#                                        shots_cleanup stops it
#   shots_begin OUT_DIR [WIDTHxHEIGHT]   shots_display, OUT_DIR for the
#                                        pictures (the programs' logs in
#                                        OUT_DIR/tmp), and stop everything
#                                        started here on exit
#   shots_standin [BUILD]                start the stand-in program; sets
#                                        SHOTS_API, SHOTS_PASSWORD, SHOTS_OWNER,
#                                        SHOTS_STAFF, SHOTS_NEWSTAFF, ... from
#                                        standin/DemoAccounts.h
#   shots_console API_URL [BUILD]        start the console against API_URL and
#                                        wait for its window; sets SHOTS_WID
#   shots_console_stop                   close the console
#   shots_resize W H                     resize the console's window
#   shots_type TEXT / shots_key KEY...   keyboard input to the console
#   shots_click X Y                      click at a point of the window
#   shots_snap NAME                      OUT_DIR/NAME.png of the console's window
#   shots_wait_title TEXT [SECONDS]      wait until the window title is TEXT
#
# Run the picture script inside scripts/with-test-session.sh so that the
# console's keychain is a throw-away one. Every process started here is
# stopped by its own pid.

SHOTS_REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SHOTS_BUILD="${SHOTS_BUILD:-$SHOTS_REPO/build}"
SHOTS_OUT=""
SHOTS_XVFB=""
SHOTS_STANDIN=""
SHOTS_APP=""
SHOTS_WID=""

shots_log() { echo "shots: $*" >&2; }

shots_cleanup() {
    shots_console_stop
    if [ -n "$SHOTS_STANDIN" ]; then kill "$SHOTS_STANDIN" 2>/dev/null || true; wait "$SHOTS_STANDIN" 2>/dev/null || true; fi
    if [ -n "$SHOTS_XVFB" ]; then kill "$SHOTS_XVFB" 2>/dev/null || true; wait "$SHOTS_XVFB" 2>/dev/null || true; fi
    SHOTS_STANDIN=""; SHOTS_XVFB=""
}

# Xvfb picks the display itself: the first whose lock it can take, so two
# scripts started at once never share one. It writes the number once it
# accepts connections.
shots_display() {
    local size="${1:-1280x820}" number i n
    number="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    SHOTS_XVFB=$!
    for i in $(seq 100); do
        [ -s "$number" ] && break
        kill -0 "$SHOTS_XVFB" 2>/dev/null || break
        sleep 0.1
    done
    n="$(tr -dc 0-9 <"$number")"
    rm -f "$number"
    [ -n "$n" ] || { shots_log "Xvfb did not start"; return 1; }
    export DISPLAY=":$n"
}

shots_begin() {
    SHOTS_OUT="$1"
    mkdir -p "$SHOTS_OUT/tmp"
    SHOTS_OUT="$(cd "$SHOTS_OUT" && pwd)"
    SHOTS_LOGS="$SHOTS_OUT/tmp"   # logs of the programs started here
    trap shots_cleanup EXIT
    shots_display "${2:-}"
}

# Reads one constant of standin/DemoAccounts.h.
shots_demo() {
    sed -n "s/.*$1\[\] = \"\([^\"]*\)\".*/\1/p" "$SHOTS_REPO/standin/DemoAccounts.h" | head -n1
}

shots_standin() {
    local build="${1:-$SHOTS_BUILD}"
    local log="$SHOTS_LOGS/standin.log"
    "$build/standin/brivel-standin" --port 0 >"$log" 2>&1 &
    SHOTS_STANDIN=$!
    local i
    SHOTS_API=""
    for i in $(seq 100); do
        SHOTS_API="$(sed -n 's/^standin: listening on \(http[^ ]*\).*/\1/p' "$log" | head -n1)"
        [ -n "$SHOTS_API" ] && break
        sleep 0.1
    done
    [ -n "$SHOTS_API" ] || { shots_log "the stand-in did not start"; cat "$log" >&2; return 1; }
    SHOTS_PASSWORD="$(shots_demo kPassword)"
    SHOTS_OWNER="$(shots_demo kOwnerEmail)"
    SHOTS_STAFF="$(shots_demo kStaffEmail)"
    SHOTS_NEWSTAFF="$(shots_demo kNewStaffEmail)"
    SHOTS_SUSPENDED="$(shots_demo kSuspendedEmail)"
    SHOTS_UNASSIGNED="$(shots_demo kUnassignedEmail)"
    SHOTS_ADMIN="$(shots_demo kAdminEmail)"
    SHOTS_CUSTOMER="$(shots_demo kCustomerEmail)"
}

shots_console() {
    local api="$1" build="${2:-$SHOTS_BUILD}"
    shots_console_stop
    env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb BRIVEL_API_URL="$api" \
        "$build/brivel" >>"$SHOTS_LOGS/brivel.log" 2>&1 &
    SHOTS_APP=$!
    local i
    SHOTS_WID=""
    for i in $(seq 100); do
        SHOTS_WID="$(xdotool search --onlyvisible --pid "$SHOTS_APP" --name 'Brivel' 2>/dev/null | head -n1 || true)"
        [ -n "$SHOTS_WID" ] && break
        sleep 0.1
    done
    [ -n "$SHOTS_WID" ] || { shots_log "the console window did not appear (see $SHOTS_LOGS/brivel.log)"; return 1; }
    xdotool windowfocus --sync "$SHOTS_WID" 2>/dev/null || true
    sleep 0.8   # first frames
}

shots_console_stop() {
    if [ -n "$SHOTS_APP" ]; then
        kill "$SHOTS_APP" 2>/dev/null || true
        wait "$SHOTS_APP" 2>/dev/null || true
    fi
    SHOTS_APP=""; SHOTS_WID=""
}

shots_resize() {
    xdotool windowsize --sync "$SHOTS_WID" "$1" "$2" 2>/dev/null || xdotool windowsize "$SHOTS_WID" "$1" "$2"
    sleep 0.5
}

shots_type() { xdotool type --window "$SHOTS_WID" --delay 8 "$1"; }
shots_key() { xdotool key --window "$SHOTS_WID" "$@"; sleep 0.2; }
shots_click() { xdotool mousemove --window "$SHOTS_WID" "$1" "$2" click 1; sleep 0.3; }

shots_snap() {
    sleep 0.3
    import -window "$SHOTS_WID" "$SHOTS_OUT/$1.png"
    echo "shot: $SHOTS_OUT/$1.png"
}

shots_wait_title() {
    local want="$1" seconds="${2:-10}" i
    for i in $(seq $((seconds * 10))); do
        [ "$(xdotool getwindowname "$SHOTS_WID" 2>/dev/null)" = "$want" ] && return 0
        sleep 0.1
    done
    shots_log "title is not \"$want\""
    return 1
}
