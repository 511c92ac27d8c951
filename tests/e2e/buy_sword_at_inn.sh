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

step_limit=${QUEL_E2E_STEP_LIMIT:-30}
player_name=Wayfarer
player_pass=ale42
# The walk goes on over screens drawn under a window manager.
refocus_game=yes

tools="stat"
log_name=inn.log
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=player.sh
source "$(dirname "$0")/player.sh"
rm -f "$out"/shot-inn-*.png "$out/inn.log"

copy_game fresh
start_session

# --- A new player ----------------------------------------------------------------
sign_in_new_player
xdo windowfocus --sync "$game_window"

# walk KEY TIMES: presses the key that many times, each one a step.
walk() {
    local i old
    for ((i = 0; i < $2; i++)); do
        old="$x,$y"
        press "$1"
        [ "$x,$y" != "$old" ] || fail "$1 from ($old) on $map did not move the player"
    done
}
inn_shot() {
    sleep 0.5 # the window's first paint
    capture root "$out/shot-inn-$1.png"
}
# A borderless window such as the keeper's menu may have a depth of its own,
# which a capture of the whole screen leaves black: it is captured by itself.
shot_window() {
    sleep 0.5 # the window's first paint
    capture "$1" "$out/shot-inn-$2.png"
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
# The player starts on a random free square of the green and is put in its
# open south-east, from where row 14 leads west to the gold below the
# archway. Only the oaks at (16,12) and (18,13) stand in the way down to row 14.
# The first key may come while the game still enters the map and is lost:
# it is pressed again until the game has handled one.
for ((i = 0; ; i++)); do
    ((i < 20)) || fail "the game handled no key"
    focus_game
    mark_store
    xdo key shift
    for ((t = 0; t < 20; t++)); do
        store_changed && break 2
        sleep 0.1
    done
done
where
[ "$map" = "main" ] || fail "the new player is on map '$map', not main"
place_in_south_east
echo "placed at ($x, $y) after $end_presses presses of End"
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
keys_handled "the purchase to end" Return # the first entry: the sword
where
[ "$map" = "inn" ] || fail "the door led to '$map', not the inn"
[ "$weapon" = 15 ] || fail "the player holds weapon $weapon, not the sword"
((gold == paid_from - 20)) || fail "the sword cost $((paid_from - gold)) gold, not 20"
focus_game
inn_shot inn

# Up to the counter: bumping it calls the keeper again.
walk Up $((y - 5))
focus_game
xdo key Up
await_menu
shot_window "$(choice_window)" keeper-again
keys_handled "the keeper to be left" Down Down Down Down Down Return # "Nothing, thanks"
focus_game

# --- Q saves and ends the game -------------------------------------------------------
quit_game
where
[ "$map,$weapon" = "inn,15" ] || fail "the store holds $map, weapon $weapon after Q"
check_sanitizer_reports
echo "PASS: $player_name bought the sword at the inn; $gold gold left"
