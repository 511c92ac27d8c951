#!/usr/bin/env bash
# Opens the windows of the four programs under a window manager and reads
# what it was told of each window's border (the Motif hints and the size
# hints) and what it allows (_NET_WM_ALLOWED_ACTIONS). Each window's title-bar
# buttons, as the hints give them, must be those of its layout, and the
# window manager must allow resizing and maximizing exactly where the layout
# does. Writes the table to ARTEFACT_FOLDER/window_borders.txt.
#
# The window manager may keep buttons the hints leave out: openbox draws its
# minimise, maximise and close buttons on every titled window, whatever the
# Motif hints, the window type (dialog, transient for its owner) or fixed size
# hints say; it still allows no maximizing or resizing of a fixed-size window.
#
# Usage: window_borders.sh GAME_FOLDER ARTEFACT_FOLDER
set -euo pipefail

step_limit=${QUEL_E2E_STEP_LIMIT:-90}

player_name=Bordered
player_pass=frame7

tools="xprop"
log_name=window_borders.log
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=player.sh
source "$(dirname "$0")/player.sh"
table="$out/window_borders.txt"
rm -f "$table" "$out/$log_name"

# buttons WINDOW: the title-bar buttons the Motif hints give the window, as
# "close", "minimise close", ... ("none" for a title bar without buttons,
# "no title" for a window without one). Without functions in the hints every
# function is allowed; without decorations every decoration is shown.
buttons() {
    local hints flags functions decorations list=""
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r flags functions decorations _ <<<"${hints:-0,0,0}"
    ((flags & 1)) || functions=1
    ((flags & 2)) || decorations=1
    # Decorations "all" (1) or title (8) give a title bar.
    if ! ((decorations & 1 || decorations & 8)); then
        echo "no title"
        return
    fi
    if ((functions & 1)); then
        functions=$((0x38))
    fi
    ((functions & 0x08)) && list+="minimise "
    ((functions & 0x10)) && list+="maximise "
    ((functions & 0x20)) && list+="close "
    list=${list% }
    echo "${list:-none}"
}

# sizing WINDOW: "fixed" when the size hints fix the size, else "sizeable".
sizing() {
    local min max
    min=$(xprop -id "$1" WM_NORMAL_HINTS | sed -n 's/.*minimum size: //p')
    max=$(xprop -id "$1" WM_NORMAL_HINTS | sed -n 's/.*maximum size: //p')
    if [ -n "$min" ] && [ "$min" = "$max" ]; then echo fixed; else echo sizeable; fi
}

# allowed WINDOW: the window manager's allowed actions, short names.
allowed() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.*= //p' |
        sed 's/_NET_WM_ACTION_//g; s/_OB_WM_ACTION_//g; s/,//g'
}

failures=0
# row NAME WINDOW BUTTONS SIZING: checks one window and adds it to the table.
row() {
    local name=$1 id=$2 want_buttons=$3 want_sizing=$4 got_buttons got_sizing actions verdict=ok
    local deadline=$((SECONDS + 10))
    # The window manager writes its allowed actions once it manages the window.
    until actions=$(allowed "$id") && [ -n "$actions" ]; do
        ((SECONDS < deadline)) || break
        sleep 0.1
    done
    got_buttons=$(buttons "$id")
    got_sizing=$(sizing "$id")
    [ "$got_buttons" = "$want_buttons" ] || verdict="buttons: want '$want_buttons'"
    [ "$got_sizing" = "$want_sizing" ] || verdict="sizing: want $want_sizing"
    # The window manager allows what the hints allow of resizing and maximizing.
    local may_max=no may_resize=no
    [[ " $actions " == *" MAXIMIZE_HORZ "* ]] && may_max=yes
    [[ " $actions " == *" RESIZE "* ]] && may_resize=yes
    [[ " $want_buttons " == *" maximise "* ]] && [ "$may_max" = no ] && verdict="maximize not allowed"
    [[ " $want_buttons " == *" maximise "* ]] || [ "$may_max" = no ] || verdict="maximize allowed"
    [ "$want_sizing" = sizeable ] && [ "$may_resize" = no ] && verdict="resize not allowed"
    [ "$want_sizing" = sizeable ] || [ "$may_resize" = no ] || verdict="resize allowed"
    printf '%-22s | %-24s | %-8s | %-6s | %s\n' "$name" "$got_buttons" "$got_sizing" "$verdict" \
        "$actions" >>"$table"
    if [ "$verdict" != ok ]; then
        echo "FAIL: $name: $verdict (hints: $got_buttons, $got_sizing; allowed: $actions)" >&2
        failures=$((failures + 1))
    fi
}
printf '%-22s | %-24s | %-8s | %-6s | %s\n' window "buttons (hints)" size verdict \
    "allowed actions (window manager)" >"$table"

# named NAME [NOT]: the id of the shown window with that exact name, other
# than NOT.
named() {
    local id
    for id in $(xdo search --onlyvisible --name "^$1\$" 2>/dev/null); do
        [ "$id" != "${2:-}" ] && { echo "$id"; return 0; }
    done
    return 1
}

# --- The game ------------------------------------------------------------------
copy_game
printf 'Old news.\r\n' >"$work/game/DATA/NEWS.TXT"
touch -d '3 days ago' "$work/game/DATA/NEWS.TXT"
start_session

# The day change's message box comes before the title window.
wait_for "new-day message box" named Quelmarch
box=$(named Quelmarch)
row "message box" "$box" close fixed
xdo windowfocus --sync "$box"
xdo key Return

wait_for "title window" visible_window Quelmarch 447 495
title=$(visible_window Quelmarch 447 495)
row "title (Form1)" "$title" close fixed

# "Player Rankings" shows the rankings; Enter closes them.
xdo mousemove --window "$title" 160 388 click 1
wait_for "rankings window" visible_window PlayerRankings 688 409
rankings=$(visible_window PlayerRankings 688 409)
row "PlayerRankings" "$rankings" close fixed
xdo windowfocus --sync "$rankings"
xdo key Return
wait_for "rankings closed" bash -c "! xdotool search --onlyvisible --name '^PlayerRankings\$'"

# "Today's News" shows a page; its "Close" label closes it.
xdo mousemove --window "$title" 160 292 click 1
wait_for "news window" visible_window News 688 446
news=$(visible_window News 688 446)
row "newsfrm" "$news" close fixed
xdo mousemove --window "$news" 80 416 click 1
wait_for "news closed" bash -c "! xdotool search --onlyvisible --name '^News\$'"

# The sign-in, new-player and game windows, each checked as it comes up.
window_shown() {
    case $1 in
        signin | newplayer) row "$1" "$2" none fixed ;;
        gamefrm) row "$1" "$2" "minimise close" fixed ;;
    esac
}
sign_in_new_player

# Key 1 shows the picture cache's window.
xdo windowfocus --sync "$game_window"
xdo key 1
wait_for "cache window" visible_window "Cache Manager" 281 430
row "cachefrm" "$(visible_window "Cache Manager" 281 430)" close fixed
check_sanitizer_reports
stop "$game_pid"
game_pid=""

# --- The editors -----------------------------------------------------------------
start_game quelcarto
wait_for "map editor" named "Quelmarch Map Editor:"
carto=$(named "Quelmarch Map Editor:")
# It starts maximized over its design: it may grow, not shrink below it.
row "map editor (Form1)" "$carto" "minimise maximise close" sizeable
# "Map Startup" opens the start-up script's window.
xdo mousemove --window "$carto" 660 404 click 1
wait_for "start-up script window" named "Edit Startup Script"
row "editor2frm" "$(named "Edit Startup Script")" close fixed
check_sanitizer_reports
stop "$game_pid"
game_pid=""

start_game quelforge
wait_for "object editor" named "Quelmarch Object Editor"
row "object editor (Form1)" "$(named "Quelmarch Object Editor")" "minimise close" fixed
check_sanitizer_reports
stop "$game_pid"
game_pid=""

start_game quelbeast
wait_for "monster editor" named "Monster Editor"
row "monedfrm" "$(named "Monster Editor")" "minimise maximise close" sizeable
check_sanitizer_reports

cat "$table"
((failures == 0)) || fail "$failures windows differ from their layouts (table: $table)"
echo "PASS"
