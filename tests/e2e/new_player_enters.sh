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

step_limit=${QUEL_E2E_STEP_LIMIT:-90}

player_name=Wanderer
player_pass=rune42

tools=""
log_name=quelplay.log
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=player.sh
source "$(dirname "$0")/player.sh"
rm -f "$out/screen.png" "$out/quelplay.log"

# --- The game folder, copied -------------------------------------------------
copy_game
old_news="An old day's news."
printf '%s\r\n' "$old_news" >"$work/game/DATA/NEWS.TXT"
touch -d '3 days ago' "$work/game/DATA/NEWS.TXT"

# --- The game on a virtual X server with its own cookie -------------------------
start_session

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

# The sign-in ends when the store holds the new player.
sign_in_new_player

# --- The day change and the player store ----------------------------------
grep -qF "$old_news" "$work/game/DATA/YNEWS.TXT" 2>/dev/null ||
    fail "the day change did not make the old news yesterday's"
[ -s "$work/game/DATA/NEWS.TXT" ] || fail "the day change wrote no news for today"
[ -f "$store" ] || fail "no player store at DATA/crunch.dat"
size=$(stat -c %s "$store")
[ "$size" -eq 243200 ] || fail "the player store holds $size bytes, not 243200"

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
check_sanitizer_reports
echo "PASS"
