#!/usr/bin/env bash
# Opens boxes over the map editor's window, which fills the screen, and takes
# a picture of the whole screen (xwd -root, as a person's screenshot tool
# reads it) as soon as each box is shown: the file dialog of "Load map", then
# the box saying that the typed file is not found. Inside each box's
# rectangle most of the screen must be drawn, not black. Leaves the pictures
# in ARTEFACT_FOLDER as box_file_dialog.png and box_not_found.png.
#
# Usage: boxes_on_screen.sh GAME_FOLDER ARTEFACT_FOLDER
set -euo pipefail

step_limit=${QUEL_E2E_STEP_LIMIT:-60}
tools=""
log_name=boxes_on_screen.log
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

# a_window_other_than ID...: the id of a shown window of the map editor not
# among the given ones.
a_window_other_than() {
    local id known
    for id in $(xdo search --onlyvisible --pid "$game_pid" 2>/dev/null); do
        for known in "$@"; do [ "$id" = "$known" ] && continue 2; done
        # Qt's own helper windows are 1x1 or 3x3; a box is bigger.
        local w=0 h=0 key value
        while IFS='=' read -r key value; do
            case $key in WIDTH) w=$value ;; HEIGHT) h=$value ;; esac
        done < <(xdo getwindowgeometry --shell "$id" 2>/dev/null)
        ((w > 50 && h > 30)) && { echo "$id"; return 0; }
    done
    return 1
}

# check_drawn WINDOW NAME: a picture of the screen right away; inside the
# window's rectangle at least half the pixels are not black.
check_drawn() {
    local id=$1 name=$2 key value x=0 y=0 w=0 h=0 drawn
    while IFS='=' read -r key value; do
        case $key in X) x=$value ;; Y) y=$value ;; WIDTH) w=$value ;; HEIGHT) h=$value ;; esac
    done < <(xdo getwindowgeometry --shell "$id")
    capture root "$out/$name.png"
    drawn=$(convert "$out/$name.png" -crop "${w}x${h}+${x}+${y}" +repage -threshold 0 \
        -format '%[fx:mean]' info:)
    echo "$name: ${w}x${h}+${x}+${y}, drawn part $drawn"
    awk -v d="$drawn" 'BEGIN { exit !(d > 0.5) }' ||
        fail "$name shows black on the screen (drawn part $drawn; picture $out/$name.png)"
}

copy_game
start_x_server
start_window_manager
start_game quelcarto
wait_for "map editor" bash -c "xdotool search --onlyvisible --name '^Quelmarch Map Editor:' | grep -q ."
carto=$(xdo search --onlyvisible --name '^Quelmarch Map Editor:' | head -n 1)
# Drawn in full before the boxes come over it.
sleep 1

xdo mousemove --window "$carto" 669 380 click 1
wait_for "file dialog" a_window_other_than "$carto"
dialog=$(a_window_other_than "$carto")
check_drawn "$dialog" box_file_dialog

xdo windowfocus --sync "$dialog"
xdo type --delay 20 "nosuch.qvx"
xdo key Return
wait_for "not-found box" a_window_other_than "$carto" "$dialog"
box=$(a_window_other_than "$carto" "$dialog")
check_drawn "$box" box_not_found

check_sanitizer_reports
echo "PASS"
