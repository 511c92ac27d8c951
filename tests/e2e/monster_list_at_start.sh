#!/usr/bin/env bash
# The monster editor under a window manager, which gives its list the focus
# as the window is shown: no monster may be chosen by that. "Delete Monster"
# is pressed before any choice and, were it to ask, answered Yes; mondb.dat
# must stay as it was. Then the first name is clicked and Delete asks, which
# shows the button was reached; that question is answered No.
#
# Usage: monster_list_at_start.sh GAME_FOLDER ARTEFACT_FOLDER
# Run under a window manager unless QUEL_E2E_WM=none. The game folder is
# copied first; a screenshot of the editor at start and its output are left
# in the artefact folder.
set -euo pipefail

step_limit=${QUEL_E2E_STEP_LIMIT:-10}
tools="cksum"
log_name=quelbeast.log
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
rm -f "$out/monster-editor-start.png" "$out/$log_name"

copy_game
database="$work/game/mondb.dat"
[ -s "$database" ] || fail "the copied game has no mondb.dat"
before=$(cksum <"$database")

start_x_server
start_window_manager
start_game quelbeast

wait_for "monster editor" visible_window "Monster Editor" 688 446
editor=$(visible_window "Monster Editor" 688 446)
# The window manager activates the window as it maps it, which gives the
# list the focus; without one, the editor is given the focus here.
editor_active() {
    [ "$(xdo getactivewindow 2>/dev/null)" = "$editor" ]
}
if [ "${QUEL_E2E_WM:-openbox}" = none ]; then
    xdo windowfocus --sync "$editor"
else
    wait_for "the monster editor to have the focus" editor_active
fi
# Whatever the focus brings is handled before the picture and the button.
sleep 1
capture "$editor" "$out/monster-editor-start.png"

# confirm_box: prints the id of the shown "Confirm" question, if any.
confirm_box() {
    xdo search --onlyvisible --name '^Confirm$' 2>/dev/null | head -n 1 | grep .
}

# "Delete Monster" lies at (112, 368), 97 x 25.
xdo mousemove --window "$editor" 160 380 click 1
asked=no
for ((i = 0; i < 30; i++)); do
    if box=$(confirm_box); then
        asked=yes
        # Yes is the box's default button.
        xdo windowfocus --sync "$box"
        xdo key Return
        break
    fi
    sleep 0.1
done
sleep 1
after=$(cksum <"$database")
[ "$asked" = no ] || fail "Delete Monster asked to delete a monster nobody chose"
[ "$after" = "$before" ] || fail "mondb.dat changed though no monster was chosen"

# The first name of the list, at its top left; then Delete asks for it.
xdo mousemove --window "$editor" 40 8 click 1
xdo mousemove --window "$editor" 160 380 click 1
wait_for "the question before deleting the chosen monster" confirm_box
box=$(confirm_box)
xdo windowfocus --sync "$box"
# Escape answers No.
xdo key Escape
sleep 1
[ "$(cksum <"$database")" = "$before" ] || fail "mondb.dat changed though Delete was answered No"

stop "$game_pid"
game_pid=""
check_sanitizer_reports
echo "PASS: no monster chosen at start; Delete Monster left mondb.dat unchanged"
