#!/usr/bin/env bash
# Plays the sample world with the keyboard on a private virtual X server: a new
# player signs in, picks up the gold by the archway, walks through it and
# along the garden wall to the inn's door, is greeted, buys the sword from the
# keeper's menu, then walks up to the counter and calls the keeper again.
# Checks the player store: the inn, the sword held, the gold paid.
#
# Usage: buy_sword_at_inn.sh GAME_FOLDER ARTEFACT_FOLDER
# The game folder is copied first. Screenshots (shot-*.png) and the game's
# output are left in the artefact folder.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 GAME_FOLDER ARTEFACT_FOLDER" >&2
    exit 2
fi
game_src=$1
out=$2

total_limit=${QUEL_E2E_LIMIT:-240}
step_limit=${QUEL_E2E_STEP_LIMIT:-30}
player_name=Wayfarer
player_pass=ale42

tools="stat"
log_name=inn.log
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
rm -f "$out"/shot-inn-*.png "$out/inn.log"

[ -x "$game_src/quelplay" ] || fail "no game program in $game_src"
cp -R "$game_src" "$work/game"
rm -f "$work/game/DATA/"*
store="$work/game/DATA/crunch.dat"

start_x_server
if declare -f start_window_manager >/dev/null; then start_window_manager; fi
start_game

# --- A new player ----------------------------------------------------------------
wait_for "title window" visible_window Quelmarch 447 495
title=$(visible_window Quelmarch 447 495)
xdo mousemove --window "$title" 160 232 click 1
wait_for "sign-in window" visible_window Sign-In 368 136
xdo windowfocus --sync "$(visible_window Sign-In 368 136)"
xdo type --delay 30 "$player_name"
xdo key Tab
xdo type --delay 30 "$player_pass"
xdo key Return
wait_for "new-player window" visible_window "New Player" 428 418
xdo windowfocus --sync "$(visible_window "New Player" 428 418)"
xdo key Return
wait_for "game window" visible_window Quelmarch 790 564
game_window=$(visible_window Quelmarch 790 564)
xdo windowfocus --sync "$game_window"

# --- The player's record in the store ----------------------------------------------
byte_at() {
    od -An -tu1 -j "$1" -N 1 "$store" | tr -d ' '
}
int_at() {
    od -An -td4 -j "$1" -N 4 "$store" | tr -d ' '
}
text_at() {
    local len
    len=$(byte_at "$1")
    dd if="$store" bs=1 skip=$(($1 + 1)) count="$len" status=none
}
slot=""
find_slot() {
    local s
    for ((s = 1; s <= 200; s++)); do
        if [ "$(text_at $((1216 * (s - 1) + 18)))" = "$player_name" ]; then
            slot=$s
            return 0
        fi
    done
    return 1
}
wait_for "the new player in the store" find_slot
base=$((1216 * (slot - 1)))
where() {
    map=$(text_at "$base")
    gold=$(int_at $((base + 84)))
    weapon=$(byte_at $((base + 98)))
    x=$(int_at $((base + 1192)))
    y=$(int_at $((base + 1196)))
}

# The game saves the store when it has handled a key (a new file each time).
stamp() {
    stat -c '%i %.9Y' "$store" 2>/dev/null
}
before=""
store_changed() { [ "$(stamp)" != "$before" ]; }
# Under a window manager the focus may rest on another of the game's windows
# after a screen is drawn; a player clicks the game window then, as this does.
focus_game() {
    [ "$(xdo getwindowfocus 2>/dev/null)" = "$game_window" ] && return 0
    xdo windowactivate --sync "$game_window" 2>/dev/null || xdo windowfocus --sync "$game_window"
}
press() {
    focus_game
    before=$(stamp)
    xdo key "$1"
    wait_for "the game to handle the key $1" store_changed
    where
}
# walk KEY TIMES: presses the key that many times, each one a step.
walk() {
    local i old
    for ((i = 0; i < $2; i++)); do
        old="$x,$y"
        press "$1"
        [ "$x,$y" != "$old" ] || fail "$1 from ($old) on $map did not move the player"
    done
}
shot() {
    sleep 0.5 # the window's first paint
    xwd -root -silent | convert xwd:- "$out/shot-inn-$1.png" || fail "no screenshot"
}
# A borderless window such as the keeper's menu may have a depth of its own,
# which a capture of the whole screen leaves black: it is captured by itself.
shot_window() {
    sleep 0.5 # the window's first paint
    xwd -id "$1" -silent | convert xwd:- "$out/shot-inn-$2.png" || fail "no screenshot of $2"
}
choice_window() {
    visible_window choicefrm 416 166
}
# The keeper's menu after a greeting: Enter ends the greeting, pressed again
# until the menu shows (the key counts only once the greeting waits for it).
await_menu() {
    local i
    for ((i = 0; i < 2 * step_limit; i++)); do
        choice_window >/dev/null && break
        focus_game
        xdo key Return
        sleep 0.5
    done
    wait_for "the keeper's menu" choice_window
    xdo windowfocus --sync "$(choice_window)"
}

# --- To the inn --------------------------------------------------------------------
# The player starts on a random free square of the green. End puts him on
# another until he stands in its open south-east (columns 8 to 19, rows 11 to
# 15), from where row 14 leads west to the gold below the archway. Only the
# oaks at (16,12) and (18,13) stand in the way down to row 14.
# The first key may come while the game still enters the map and is lost:
# it is pressed again until the game has handled one.
for ((i = 0; ; i++)); do
    ((i < 20)) || fail "the game handled no key"
    focus_game
    before=$(stamp)
    xdo key shift
    for ((t = 0; t < 20; t++)); do
        store_changed && break 2
        sleep 0.1
    done
done
where
[ "$map" = "main" ] || fail "the new player is on map '$map', not main"
in_south_east() { ((x >= 8 && x <= 19 && y >= 11 && y <= 15)); }
for ((i = 0; i < 100; i++)); do
    in_south_east && break
    press End
done
in_south_east || fail "End never placed the player in the south-east"
echo "placed at ($x, $y) after $i presses of End"
if ((y < 14)) && ((x == 16 || x == 18)); then walk Left 1; fi
if ((y < 14)); then walk Down $((14 - y)); fi
if ((y == 15)); then walk Up 1; fi
if ((x > 9)); then walk Left $((x - 9)); fi
if ((x < 9)); then walk Right $((9 - x)); fi
walk Up 1
[ "$x,$y" = "9,13" ] || fail "the walk to the gold ended at ($x, $y)"
((gold >= 20)) || fail "only $gold gold after the gold by the archway"
paid_from=$gold
walk Left 3 # under the archway and through the garden wall
walk Down 2
walk Left 1
[ "$map,$x,$y" = "main,5,15" ] || fail "the walk to the inn's door ended at $map ($x, $y)"

# --- The inn, its greeting and the keeper's menu ---------------------------------------
focus_game
xdo key Left
await_menu
shot_window "$(choice_window)" keeper-menu
before=$(stamp)
xdo key Return # the first entry: the sword
wait_for "the purchase to end" store_changed
where
[ "$map" = "inn" ] || fail "the door led to '$map', not the inn"
[ "$weapon" = 15 ] || fail "the player holds weapon $weapon, not the sword"
((gold == paid_from - 20)) || fail "the sword cost $((paid_from - gold)) gold, not 20"
focus_game
shot inn

# Up to the counter: bumping it calls the keeper again.
walk Up $((y - 5))
focus_game
xdo key Up
await_menu
shot_window "$(choice_window)" keeper-again
before=$(stamp)
xdo key Down Down Down Down Down Return # "Nothing, thanks"
wait_for "the keeper to be left" store_changed
focus_game

# --- Q saves and ends the game -------------------------------------------------------
xdo key q
deadline=$((SECONDS + step_limit))
while game_alive; do
    ((SECONDS < deadline)) || fail "the game did not end after Q"
    sleep 0.1
done
wait "$game_pid" 2>/dev/null || true
game_pid=""
where
[ "$map,$weapon" = "inn,15" ] || fail "the store holds $map, weapon $weapon after Q"
if grep -qE 'ERROR: AddressSanitizer|runtime error:' "$work/quelplay.log"; then
    fail "sanitizer report in the game's output: $out/$log_name"
fi
echo "PASS: $player_name bought the sword at the inn; $gold gold left"
