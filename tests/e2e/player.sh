# A new player signed in and driven by keys, for the scripts that play the
# sample world; sourced after session.sh. The sourcing script sets player_name
# and player_pass; copy_game sets store (the copied game's player store). Key
# presses go where the window system sends them, to the window that has the
# focus, as a person's would; with refocus_game=yes, press first gives the
# focus back to the game window if another window took it.

# sign_in_new_player: from the title window through the sign-in and
# new-player windows to the game window, whose id it leaves in game_window;
# then waits for the player's record in the store. A sourcing script that
# defines window_shown gets each window's name and id as it comes up.
sign_in_new_player() {
    wait_for "title window" visible_window Quelmarch 447 495
    local title signin
    title=$(visible_window Quelmarch 447 495)
    # "Enter the Quelmarch" lies at (8, 200), 305 x 65, in the title window.
    xdo mousemove --window "$title" 160 232 click 1
    wait_for "sign-in window" visible_window Sign-In 368 136
    signin=$(visible_window Sign-In 368 136)
    shown signin "$signin"
    # The name edit comes first in the tab order; Enter in the password signs in.
    xdo windowfocus --sync "$signin"
    xdo type --delay 30 "$player_name"
    xdo key Tab
    xdo type --delay 30 "$player_pass"
    xdo key Return
    wait_for "new-player window" visible_window "New Player" 428 418
    shown newplayer "$(visible_window "New Player" 428 418)"
    # Enter presses the default button, "The Quelmarch Awaits!".
    xdo windowfocus --sync "$(visible_window "New Player" 428 418)"
    xdo key Return
    wait_for "game window" visible_window Quelmarch 790 564
    game_window=$(visible_window Quelmarch 790 564)
    shown gamefrm "$game_window"
    wait_for "the new player in the store" find_slot
    base=$((1216 * (slot - 1)))
}

shown() {
    if declare -F window_shown >/dev/null; then window_shown "$@"; fi
}

# --- Reading the player's record -------------------------------------------------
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
# where: the player's map, square, experience, hit points, gold and weapon as
# stored.
where() {
    map=$(text_at "$base")
    gold=$(int_at $((base + 84)))
    weapon=$(byte_at $((base + 98)))
    x=$(int_at $((base + 1192)))
    y=$(int_at $((base + 1196)))
    experience=$(int_at $((base + 1184)))
    hitpoints=$(int_at $((base + 72)))
}

# The game saves the store when it has handled a key (a new file each time).
stamp() {
    stat -c '%i %.9Y' "$store" 2>/dev/null
}
before=""
mark_store() {
    before=$(stamp)
}
store_changed() {
    [ "$(stamp)" != "$before" ]
}

# Under a window manager the focus may rest on another of the game's windows
# after a screen is drawn; a player clicks the game window then, as this does.
focus_game() {
    [ "$(xdo getwindowfocus 2>/dev/null)" = "$game_window" ] && return 0
    xdo windowactivate --sync "$game_window" 2>/dev/null || xdo windowfocus --sync "$game_window"
}

# keys_handled WHAT KEY...: the keys to the window with the focus, waited for
# until the game has handled them.
keys_handled() {
    local what=$1
    shift
    mark_store
    xdo key "$@"
    wait_for "$what" store_changed
}

# press KEY: one key, handled, and the player's record read again.
press() {
    if [ "${refocus_game:-no}" = yes ]; then focus_game; fi
    keys_handled "the game to handle the key $1" "$1"
    where
}

# place_in_south_east: End puts the player on a random free square; it is
# pressed until he stands in the open south-east of the green (columns 8 to
# 19, rows 11 to 15). Leaves the number of presses in end_presses.
in_south_east() {
    ((x >= 8 && x <= 19 && y >= 11 && y <= 15))
}
place_in_south_east() {
    for ((end_presses = 0; end_presses < 100; end_presses++)); do
        in_south_east && return 0
        press End
    done
    in_south_east || fail "End never placed the player in the south-east"
}

# walk_above_gap: from the south-east of the green to (10, 15), just above the
# gap at column 10 of the village's south wall: down, then across.
walk_above_gap() {
    local round old
    for ((round = 0; round < 4; round++)); do
        # Down to row 15 at most: row 16 is the gap itself.
        while ((y < 15)); do
            old=$y
            press Down
            ((y > old)) || break
        done
        while ((x != 10)); do
            old=$x
            if ((x > 10)); then press Left; else press Right; fi
            ((x != old)) || break
        done
        if ((x == 10 && y == 15)); then break; fi
    done
    [ "$x,$y" = "10,15" ] || fail "the walk ended at ($x, $y), not above the gap"
}

shots=0
shot() {
    shots=$((shots + 1))
    capture root "$out/$(printf 'shot-%d-%s.png' "$shots" "$1")"
}
