#!/usr/bin/env bash
# Plays the sample world with the keyboard on a private virtual X server: a new
# player signs in, walks across the village to the gap in its south wall,
# pushes through it into the wood, walks to the glade, fights what waits there
# and quits with Q. Then checks the player store: the map, the square and the
# experience the monster's death script gave.
#
# Usage: walk_and_fight.sh GAME_FOLDER ARTEFACT_FOLDER [--no-monsters]
# --no-monsters: the build's scripts place no monsters and give no rewards;
# the attacks then meet an empty glade and the experience is not checked.
# The game folder is copied first. Screenshots of the walk and the fight
# (shot-*.png) and the game's output are left in the artefact folder.
set -euo pipefail

step_limit=${QUEL_E2E_STEP_LIMIT:-60}
player_name=Strider
player_pass=oak77

tools="stat"
log_name=walk.log
extra_args=1
usage_options="[--no-monsters]"
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=player.sh
source "$(dirname "$0")/player.sh"
rm -f "$out"/shot-*.png "$out/walk.log"
monsters=yes
[ "${3:-}" = "--no-monsters" ] && monsters=no

# --- The game folder, copied, on a virtual X server ---------------------------
copy_game fresh
start_session

# --- A new player --------------------------------------------------------------
sign_in_new_player
xdo windowfocus --sync "$game_window"

# --- The walk --------------------------------------------------------------------
# The player starts on a random free square of the village; from the
# south-east of the green he walks to the gap in the south wall.
press shift
[ "$map" = "main" ] || fail "the new player is on map '$map', not main"
shot "village"
place_in_south_east
echo "relocated to ($x, $y)"
walk_above_gap
press Down
[ "$map,$x,$y" = "main,10,16" ] || fail "stepping into the gap gave $map ($x, $y)"
shot "gap"
# Pushing on against the edge from the gap follows its link into the wood.
press Down
[ "$map,$x,$y" = "forest,10,1" ] || fail "pushing through the gap gave $map ($x, $y)"
shot "wood"
press Down
press Down
press Down
[ "$map,$x,$y" = "forest,10,4" ] || fail "the path into the wood ended at $map ($x, $y)"

# --- The fight at the glade ----------------------------------------------------
if [ "$monsters" = yes ]; then
    press Down
    [ "$x,$y" = "10,4" ] || fail "no monster barred the way into the glade"
    shot "monster"
    for ((i = 0; i < 60 && experience <= 0; i++)); do
        press a
        press Down
        ((hitpoints >= 1)) || fail "the player died in the fight"
        ((i == 0)) && shot "fight"
    done
    ((experience > 0)) || fail "no experience after 60 attacks"
    echo "the monster fell after $i attacks; experience $experience"
else
    press a
    press Down
    [ "$x,$y" = "10,4" ] || fail "an attack moved the player"
fi
shot "after"
press Down
[ "$map,$x,$y" = "forest,10,5" ] || fail "the glade could not be entered: $map ($x, $y)"
shot "glade"

# --- Q saves and ends the game -----------------------------------------------------
quit_game
where
[ "$map,$x,$y" = "forest,10,5" ] || fail "the store holds $map ($x, $y) after Q"
if [ "$monsters" = yes ]; then
    ((experience > 0)) || fail "the store holds experience $experience after Q"
fi
check_sanitizer_reports
echo "PASS: $player_name in the wood at ($x, $y) with experience $experience"
