# The session the end-to-end scripts share, sourced by each: its arguments, a
# private work folder, a watchdog that bounds the whole run, a virtual X server
# with its own cookie, the game started on it, the waits and window look-ups
# the scripts drive it with, and the end of the game.
#
# Each script takes GAME_FOLDER ARTEFACT_FOLDER, which this reads from the
# script's own arguments into game_src and out. The sourcing script sets,
# before sourcing: log_name (the game's output is copied to the artefact
# folder under this name), step_limit (seconds), and tools (the commands it
# needs besides the common ones); extra_args and usage_options when it takes
# options after the two folders; QUEL_E2E_LIMIT bounds the whole run (240 s
# unless set). After sourcing it calls copy_game, prepares the copy, then
# start_session. QUEL_E2E_WM=none leaves the display without a window manager.

if [ $# -lt 2 ] || [ $# -gt $((2 + ${extra_args:-0})) ]; then
    echo "usage: $0 GAME_FOLDER ARTEFACT_FOLDER${usage_options:+ $usage_options}" >&2
    exit 2
fi
game_src=$1
out=$2
total_limit=${QUEL_E2E_LIMIT:-240}

for tool in Xvfb xauth mcookie xdotool xwd convert od dd $tools; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/quel-e2e.XXXXXX")
xvfb_pid="" wm_pid="" game_pid="" watchdog_pid=""

stop() {
    local pid=$1 i
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    stop "$game_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    stop "$watchdog_pid"
    [ -f "$work/quelplay.log" ] && cp "$work/quelplay.log" "$out/$log_name"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "FAIL: stopped by a signal" >&2; exit 1' TERM INT HUP

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Every wait polls with its own limit; the watchdog bounds the whole run so a
# stuck step still ends in a failure with the processes cleaned up.
(
    trap 'kill "$nap" 2>/dev/null; exit 0' TERM
    sleep "$total_limit" >/dev/null 2>&1 &
    nap=$!
    wait "$nap"
    echo "FAIL: the whole run took longer than $total_limit s" >&2
    kill -TERM $$
) &
watchdog_pid=$!

# No X request may hang the run.
xdo() {
    timeout 15 xdotool "$@"
}

game_alive() {
    [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null
}

# wait_for WHAT COMMAND...: polls COMMAND until it succeeds; fails after
# step_limit seconds or as soon as the game has ended.
wait_for() {
    local what=$1 deadline=$((SECONDS + step_limit))
    shift
    until "$@" >/dev/null; do
        if [ -n "$game_pid" ] && ! game_alive; then
            fail "the game ended while waiting for $what (output: $out/$log_name)"
        fi
        ((SECONDS < deadline)) || fail "no $what after $step_limit s"
        sleep 0.1
    done
}

# The server takes the first free display number and reports it; the cookie
# file lets only this run's clients in. It keeps running as it is when its
# last client leaves: by default it would start over then, and the game,
# connecting just after the check below has left, could find no server.
start_x_server() {
    local cookie
    cookie=$(mcookie)
    : >"$work/server.auth"
    xauth -q -f "$work/server.auth" add :0 . "$cookie"
    export XAUTHORITY="$work/client.auth"
    : >"$XAUTHORITY"
    Xvfb -displayfd 3 -auth "$work/server.auth" -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for "display number from Xvfb" display_known
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    xauth -q add "$DISPLAY" . "$cookie"
    wait_for "answer from the X server on $DISPLAY" xdo getmouselocation
}
display_known() {
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    grep -qE '^[0-9]+$' "$work/display"
}

# A plain window manager on the session's display, as players have: it moves
# the focus between windows, which a bare X server never does. Its settings
# and cache stay in the work folder. It runs the startup command once it
# manages windows, so the marker file says it is ready.
start_window_manager() {
    [ "${QUEL_E2E_WM:-openbox}" = none ] && return 0
    command -v openbox >/dev/null || fail "openbox is not installed"
    mkdir -p "$work/wm/config" "$work/wm/cache"
    XDG_CONFIG_HOME="$work/wm/config" XDG_CACHE_HOME="$work/wm/cache" \
        openbox --sm-disable --startup "touch '$work/wm/ready'" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    wait_for "window manager on $DISPLAY" wm_ready
}
wm_ready() {
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start: $(cat "$work/wm.log")"
    [ -e "$work/wm/ready" ]
}

# copy_game [fresh]: the game folder copied into the work folder, so the built
# one is never changed; "fresh" empties its DATA folder, for a new store.
copy_game() {
    [ -x "$game_src/quelplay" ] || fail "no game program in $game_src"
    cp -R "$game_src" "$work/game"
    if [ "${1:-}" = fresh ]; then rm -f "$work/game/DATA/"*; fi
    store="$work/game/DATA/crunch.dat"
}

# The X server, the window manager and the game on them.
start_session() {
    start_x_server
    start_window_manager
    start_game quelplay
}

# The game (or another program of the folder, named as the first argument) in
# its copied folder, silent, with its output in the work folder.
start_game() {
    local program=${1:-quelplay}
    export QT_QPA_PLATFORM=xcb
    mkdir -p -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
    export QUEL_AUDIO_DRIVER=none
    # A sanitizer build reports errors, not the leaks of Qt's global state.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    (cd "$work/game" && exec "./$program") >"$work/quelplay.log" 2>&1 &
    game_pid=$!
}

# visible_window NAME WIDTH HEIGHT: prints the id of the shown window with
# that exact name and inner size.
visible_window() {
    local id key value width height
    for id in $(xdo search --onlyvisible --name "^$1\$" 2>/dev/null); do
        width="" height=""
        while IFS='=' read -r key value; do
            case $key in
                WIDTH) width=$value ;;
                HEIGHT) height=$value ;;
            esac
        done < <(xdo getwindowgeometry --shell "$id" 2>/dev/null)
        if [ "$width" = "$2" ] && [ "$height" = "$3" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# capture WINDOW FILE: a picture of the window (root: the whole screen).
capture() {
    local from=(-id "$1")
    [ "$1" = root ] && from=(-root)
    xwd "${from[@]}" -silent | convert xwd:- "$2" || fail "no screenshot $2"
}

# quit_game: Q saves and ends the game; waits until it has ended.
quit_game() {
    local deadline=$((SECONDS + step_limit))
    xdo key q
    while game_alive; do
        ((SECONDS < deadline)) || fail "the game did not end after Q"
        sleep 0.1
    done
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
}

# The game's output must hold no sanitizer report.
check_sanitizer_reports() {
    if grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/quelplay.log"; then
        cp "$work/quelplay.log" "$out/$log_name"
        fail "sanitizer report in the game's output: $out/$log_name"
    fi
}
