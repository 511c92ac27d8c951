#!/usr/bin/env bash
# Plays the real game on a private virtual X server: a click on "Enter the
# Quelmarch", a new name and password typed into the sign-in window, Enter in
# the new-player window, then the game screen. Checks that the player store
# holds the new player and that the play area shows a picture.
#
# Usage: new_player_enters.sh GAME_FOLDER ARTEFACT_FOLDER
# The game folder is copied first, so the built one is never changed. The
# screenshot and the game's output are left in the artefact folder.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 GAME_FOLDER ARTEFACT_FOLDER" >&2
    exit 2
fi
game_src=$1
out=$2

# Every wait polls with its own limit; the watchdog bounds the whole run so a
# stuck step still ends in a failure with the processes cleaned up.
total_limit=${QUEL_E2E_LIMIT:-240}
step_limit=${QUEL_E2E_STEP_LIMIT:-90}

player_name=Wanderer
player_pass=rune42

for tool in Xvfb xauth mcookie xdotool xwd convert od dd; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

mkdir -p "$out"
rm -f "$out/screen.png" "$out/quelplay.log"
work=$(mktemp -d "${TMPDIR:-/tmp}/quel-e2e.XXXXXX")
xvfb_pid=""
game_pid=""
watchdog_pid=""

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
    stop "$xvfb_pid"
    stop "$watchdog_pid"
    [ -f "$work/quelplay.log" ] && cp "$work/quelplay.log" "$out/quelplay.log"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "FAIL: stopped by a signal" >&2; exit 1' TERM INT HUP

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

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
            fail "the game ended while waiting for $what (output: $out/quelplay.log)"
        fi
        ((SECONDS < deadline)) || fail "no $what after $step_limit s"
        sleep 0.2
    done
}

# --- The game folder, copied -------------------------------------------------
[ -x "$game_src/quelplay" ] || fail "no game program in $game_src"
cp -R "$game_src" "$work/game"
store="$work/game/DATA/crunch.dat"
old_news="An old day's news."
printf '%s\r\n' "$old_news" >"$work/game/DATA/NEWS.TXT"
touch -d '3 days ago' "$work/game/DATA/NEWS.TXT"

# --- A virtual X server with its own cookie ------------------------------------
# The server takes the first free display number and reports it; the cookie
# file lets only this run's clients in.
cookie=$(mcookie)
: >"$work/server.auth"
xauth -q -f "$work/server.auth" add :0 . "$cookie"
export XAUTHORITY="$work/client.auth"
: >"$XAUTHORITY"
Xvfb -displayfd 3 -auth "$work/server.auth" -screen 0 1024x768x24 -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() {
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    grep -qE '^[0-9]+$' "$work/display"
}
wait_for "display number from Xvfb" display_known
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
xauth -q add "$DISPLAY" . "$cookie"
wait_for "answer from the X server on $DISPLAY" xdo getmouselocation

# --- The game ----------------------------------------------------------------
export QT_QPA_PLATFORM=xcb
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export QUEL_AUDIO_DRIVER=none
# A sanitizer build reports errors, not the leaks of Qt's global state.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work/game" && exec ./quelplay) >"$work/quelplay.log" 2>&1 &
game_pid=$!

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

# The news is dated days ago, so the game starts with a day change, whose box
# comes before the title window and is answered with Enter.
new_day_box() {
    local id
    for id in $(xdo search --onlyvisible --name '^Quelmarch$' 2>/dev/null); do
        if [ "$id" != "$(visible_window Quelmarch 447 495)" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
wait_for "new-day message box" new_day_box
box=$(new_day_box)
xdo windowfocus --sync "$box"
xdo key Return
wait_for "title window" visible_window Quelmarch 447 495
title=$(visible_window Quelmarch 447 495)

# "Enter the Quelmarch" lies at (8, 200), 305 x 65, in the title window.
xdo mousemove --window "$title" 160 232 click 1
wait_for "sign-in window" visible_window Sign-In 368 136
signin=$(visible_window Sign-In 368 136)

# The name edit comes first in the tab order; Enter in the password signs in.
xdo windowfocus --sync "$signin"
xdo type --delay 30 "$player_name"
xdo key Tab
xdo type --delay 30 "$player_pass"
xdo key Return

wait_for "new-player window" visible_window "New Player" 428 418
newplayer=$(visible_window "New Player" 428 418)
# Enter presses the default button, "The Quelmarch Awaits!".
xdo windowfocus --sync "$newplayer"
xdo key Return

wait_for "game window" visible_window Quelmarch 790 564
game_window=$(visible_window Quelmarch 790 564)

# --- The day change and the player store ----------------------------------
grep -qF "$old_news" "$work/game/DATA/YNEWS.TXT" 2>/dev/null ||
    fail "the day change did not make the old news yesterday's"
[ -s "$work/game/DATA/NEWS.TXT" ] || fail "the day change wrote no news for today"
[ -f "$store" ] || fail "no player store at DATA/crunch.dat"
size=$(stat -c %s "$store")
[ "$size" -eq 243200 ] || fail "the player store holds $size bytes, not 243200"

byte_at() {
    od -An -tu1 -j "$1" -N 1 "$store" | tr -d ' '
}
text_at() {
    local len
    len=$(byte_at "$1")
    dd if="$store" bs=1 skip=$(($1 + 1)) count="$len" status=none
}
slot=""
for ((s = 1; s <= 200; s++)); do
    base=$((1216 * (s - 1)))
    if [ "$(text_at $((base + 18)))" = "$player_name" ]; then
        slot=$s
        break
    fi
done
[ -n "$slot" ] || fail "no slot of the player store holds the name $player_name"
[ "$(text_at $((1216 * (slot - 1) + 39)))" = "$player_pass" ] ||
    fail "slot $slot holds $player_name without the typed password"
echo "player $player_name stored in slot $slot"

# --- The game screen ---------------------------------------------------------
# The play area is the 600 x 480 picture at (8, 8); its inside, clear of the
# frame pictures, must show a drawn map, not one flat colour. The screen is
# taken again until the drawing has arrived.
left="" top=""
while IFS='=' read -r key value; do
    case $key in
        X) left=$value ;;
        Y) top=$value ;;
    esac
done < <(xdo getwindowgeometry --shell "$game_window")
crop="520x400+$((left + 48))+$((top + 48))"
colours=0
deadline=$((SECONDS + 30))
while :; do
    xwd -root -silent >"$work/screen.xwd" &&
        convert "xwd:$work/screen.xwd" "$work/screen.png" &&
        colours=$(convert "$work/screen.png" -crop "$crop" +repage -format %k info:) &&
        [ "$colours" -gt 16 ] && break
    if ((SECONDS >= deadline)); then
        cp "$work/screen.png" "$out/screen.png" 2>/dev/null || true
        fail "the play area shows only $colours colours (screenshot: $out/screen.png)"
    fi
    sleep 0.5
done
cp "$work/screen.png" "$out/screen.png"
echo "play area shows $colours colours; screenshot: $out/screen.png"

# --- The game is still running, without sanitizer reports ---------------------
game_alive || fail "the game ended after the game window came up"
if grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/quelplay.log"; then
    cp "$work/quelplay.log" "$out/quelplay.log"
    fail "sanitizer report in the game's output: $out/quelplay.log"
fi
echo "PASS"
