#!/usr/bin/env bash
# Changes screens by keys, as a player does, and checks after each change that
# the game still takes the keys: a new player signs in, then walks the gap in
# the village's south wall into the wood, steps on a square of the wood whose
# script takes him back to the village (ENTERMAP), and presses Home, over and
# over; after each change one move is read back from the player store. Then
# key 1 shows and hides the picture cache window, and a move still follows.
# Every key goes to whichever window has the focus, so a window that took the
# focus away from the game shows as a key that is never handled.
#
# Usage: screen_changes.sh GAME_FOLDER ARTEFACT_FOLDER
# Run under a window manager unless QUEL_E2E_WM=none. The game folder is
# copied first; the last screenshot and the game's output are left in the
# artefact folder.
set -euo pipefail

# A key the game got is handled within a second; one it never got shows here.
step_limit=${QUEL_E2E_STEP_LIMIT:-10}
player_name=Rover
player_pass=gate19
changes=20

tools="stat printf"
log_name=screens.log
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=player.sh
source "$(dirname "$0")/player.sh"
rm -f "$out"/shot-*.png "$out/$log_name"

# --- The game folder, copied, with one square of the wood made a way back -----
copy_game fresh

# set_square_script MAPFILE X Y TEXT: the script of square (X, Y) of a map
# file. The squares lie column by column, 88 bytes each; the script is the
# text of 50 characters after the square's object number, led by its length.
set_square_script() {
    local offset=$(((($2 - 1) * 16 + ($3 - 1)) * 88 + 4))
    ((${#4} <= 50)) || fail "a square's script holds at most 50 characters"
    {
        printf "\\$(printf '%03o' "${#4}")"
        printf '%s' "$4"
    } | dd of="$1" bs=1 seek="$offset" conv=notrunc status=none
}
# The path from the village enters the wood at (10, 1) and runs south.
set_square_script "$work/game/forest.QVX" 10 3 "ENTERMAP main 10 15"

start_session

# --- A new player, then to (10, 15) just above the gap ---------------------------
sign_in_new_player
# The first key: the game window has had the focus since it was shown.
press shift
[ "$map" = "main" ] || fail "the new player is on map '$map', not main"
press Home
changed=1
place_in_south_east
walk_above_gap

# expect WHAT MAP X Y: the store holds the player there.
expect() {
    [ "$map,$x,$y" = "$2,$3,$4" ] ||
        fail "after $changed screen changes, $1 left the player on $map ($x, $y), not $2 ($3, $4)"
}

# --- The screen changes --------------------------------------------------------
while ((changed < changes)); do
    press Down
    expect "the step into the gap" main 10 16
    press Down
    changed=$((changed + 1))
    expect "the link into the wood" forest 10 1
    press Down
    expect "the first move in the wood" forest 10 2
    press Down
    changed=$((changed + 1))
    expect "the square that leads back" main 10 15
    press Up
    expect "the first move after ENTERMAP" main 10 14
    press Home
    changed=$((changed + 1))
    expect "Home" main 10 14
    press Down
    expect "the first move after Home" main 10 15
    echo "screen changes: $changed"
done
shot "screens"
echo "$changed screen changes, each followed by a move"

# --- Key 1 twice: the picture cache window shown and hidden ------------------------
press 1
press 1
press Up
expect "the first move after key 1 twice" main 10 14
shot "cache"

quit_game
check_sanitizer_reports
echo "PASS: $changed screen changes and key 1 twice, every key handled"
