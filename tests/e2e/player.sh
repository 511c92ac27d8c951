# A new player signed in and driven by keys, for the scripts that play the
# sample world; sourced after session.sh. The sourcing script sets player_name
# and player_pass and, before start_x_server, store (the copied game's player
# store). Key presses go where the window system sends them, to the window
# that has the focus, as a person's would.

# sign_in_new_player: from the title window through the sign-in and
# new-player windows to the game window, whose id it leaves in game_window;
# then waits for the player's record in the store.
sign_in_new_player() {
    wait_for "title window" visible_window Quelmarch 447 495
    local title signin
    title=$(visible_window Quelmarch 447 495)
    xdo mousemove --window "$title" 160 232 click 1
    wait_for "sign-in window" visible_window Sign-In 368 136
    signin=$(visible_window Sign-In 368 136)
    xdo windowfocus --sync "$signin"
    xdo type --delay 30 "$player_name"
    xdo key Tab
    xdo type --delay 30 "$player_pass"
    xdo key Return
    wait_for "new-player window" visible_window "New Player" 428 418
    xdo windowfocus --sync "$(visible_window "New Player" 428 418)"
    xdo key Return
    wait_for "game window" visible_window Quelmarch 790 564
    game_window=$(visible_window Quelmarch 790 564)
    wait_for "the new player in the store" find_slot
    base=$((1216 * (slot - 1)))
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
# where: the player's map, square, experience and hit points as stored.
where() {
    map=$(text_at "$base")
    x=$(int_at $((base + 1192)))
    y=$(int_at $((base + 1196)))
    experience=$(int_at $((base + 1184)))
    hitpoints=$(int_at $((base + 72)))
}

# press KEY: one key to the window with the focus, waited for until the game
# has handled it, which it ends by saving the store (a new file each time).
stamp() {
    stat -c '%i %.9Y' "$store" 2>/dev/null
}
press() {
    local before
    before=$(stamp)
    xdo key "$1"
    store_changed() { [ "$(stamp)" != "$before" ]; }
    wait_for "the game to handle the key $1" store_changed
    where
}

shots=0
shot() {
    shots=$((shots + 1))
    local name
    name=$(printf 'shot-%d-%s.png' "$shots" "$1")
    xwd -root -silent | convert xwd:- "$out/$name" || fail "no screenshot"
}
