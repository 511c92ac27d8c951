#!/usr/bin/env bash
# The game folder across builds, on a scratch build of a copy of the sources
# that makes the game folder's files and no programs (QUEL_BUILD_PROGRAMS=OFF):
# the checkout and its build/ are never touched. The steps run in order, each
# a test of its own, on the same scratch build:
#   fresh    configure and build the play target from nothing: the game folder
#            gets the whole sample world, its pictures and music
#   rebuild  an author's edits, a deleted file, a link leading nowhere, names
#            in other letter case and a player's file in the game folder; the
#            world, picture and music tools' sources touched; the play target
#            built again: every edit, the link and the names stay, the deleted
#            file is back
#   newest   the target newest_sample_world: every sample file replaces the
#            game folder's, a link is replaced and not written through, the
#            player's file stays
#
# Usage: game_folder_build.sh STEP SOURCE_DIR WORK_DIR GENERATOR C_COMPILER CXX_COMPILER [LAUNCHER]
set -euo pipefail
if [ $# -lt 6 ]; then
    echo "usage: $0 STEP SOURCE_DIR WORK_DIR GENERATOR C_COMPILER CXX_COMPILER [LAUNCHER]" >&2
    exit 2
fi
step=$1 source=$2 work=$3 generator=$4 cc=$5 cxx=$6 launcher=${7:-}
copy=$work/src
build=$work/build
game=$build/game
sample=$build/samplegame
outside=$work/outside

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The files of the sample world, its pictures and its music, as the game
# folder must hold them.
world_files=(Quelplay.wof main.QVX forest.QVX coast.QVX inn.QVX mondb.dat
    SCRIPTS/innkeeper.txt SCRIPTS/buysword.txt MUSIC/green.MID MUSIC/inn.MID
    music/title.mid tiles/grass.bmp tiles/house.bmp male1.bmp female3.bmp default.bmp rat.bmp)

# The play target, as scripts/play builds it; its output is kept for a failure.
build_play() {
    if ! cmake --build "$build" --target "${1:-game_folder}" -j 2 >"$work/$step.log" 2>&1; then
        tail -n 40 "$work/$step.log" >&2
        fail "the build failed (log: $work/$step.log)"
    fi
}

# Every file of the sample folder is in the game folder with the same bytes.
same_as_sample() {
    local n=0
    while IFS= read -r -d '' f; do
        local rel=${f#"$sample"/}
        [ -f "$game/$rel" ] && [ ! -L "$game/$rel" ] || fail "$1: $rel is not a file of the game folder"
        cmp -s "$f" "$game/$rel" || fail "$1: $rel differs from the sample's"
        n=$((n + 1))
    done < <(find "$sample" -type f -print0)
    [ "$n" -gt 0 ] || fail "$1: the sample folder is empty"
}

# Changes the bytes of a file in place, as an editor saving it would.
edit() {
    printf 'edited by an author' | dd of="$game/$1" bs=1 seek=64 conv=notrunc status=none
}

case "$step" in
fresh)
    rm -rf "$work"
    mkdir -p "$copy"
    for part in CMakeLists.txt platform formats assets world; do
        cp -R "$source/$part" "$copy/"
    done
    options=(-DQUEL_BUILD_PROGRAMS=OFF -DQUEL_BUILD_TESTS=OFF -DQUEL_BUILD_BENCH=OFF
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx")
    if [ -n "$launcher" ]; then
        options+=(-DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
    fi
    cmake -S "$copy" -B "$build" -G "$generator" "${options[@]}" >"$work/configure.log" 2>&1 ||
        { tail -n 40 "$work/configure.log" >&2; fail "configure failed"; }
    build_play
    for f in "${world_files[@]}"; do
        [ -s "$game/$f" ] || fail "the fresh game folder lacks $f"
    done
    [ -d "$game/DATA" ] || fail "the fresh game folder lacks DATA/"
    same_as_sample "fresh"
    ;;
rebuild)
    [ -d "$game" ] || fail "no game folder: the step fresh did not run"
    # A world from Windows names some files and folders in capitals, which
    # the game finds as well as the sample's names.
    mv "$game/inn.QVX" "$game/INN.QVX"
    mv "$game/SCRIPTS" "$game/Scripts"
    edited=(main.QVX Quelplay.wof mondb.dat INN.QVX Scripts/innkeeper.txt tiles/grass.bmp
        male1.bmp MUSIC/green.MID music/title.mid)
    for f in "${edited[@]}"; do edit "$f"; done
    printf 'a player' >"$game/DATA/crunch.dat"
    rm "$game/forest.QVX" "$game/tiles/wall.bmp"
    mkdir -p "$outside"
    rm "$game/coast.QVX"
    ln -s "$outside/coast.QVX" "$game/coast.QVX"
    (cd "$game" && sha256sum "${edited[@]}" DATA/crunch.dat) >"$work/kept.sha256"
    touch "$work/before-rebuild"
    sleep 1
    touch "$copy/world/maps.cpp" "$copy/assets/genpictures.cpp" "$copy/assets/gentitletune.cpp"
    build_play
    (cd "$game" && sha256sum --quiet -c "$work/kept.sha256") || fail "the rebuild replaced an edit"
    # The tools did run again: their sample files are new.
    for f in main.QVX tiles/grass.bmp music/title.mid; do
        [ "$sample/$f" -nt "$work/before-rebuild" ] || fail "the rebuild did not write $f anew"
    done
    for f in forest.QVX tiles/wall.bmp; do
        cmp -s "$sample/$f" "$game/$f" || fail "the deleted $f did not come back"
    done
    [ -L "$game/coast.QVX" ] || fail "the link coast.QVX was replaced"
    for f in inn.QVX SCRIPTS; do
        [ ! -e "$game/$f" ] || fail "$f was added beside the author's own in other letter case"
    done
    [ ! -e "$outside/coast.QVX" ] || fail "the rebuild wrote through the link coast.QVX"
    ;;
newest)
    [ -f "$work/kept.sha256" ] || fail "the step rebuild did not run"
    build_play newest_sample_world
    same_as_sample "newest"
    [ ! -e "$outside/coast.QVX" ] || fail "the newest sample world was written through a link"
    [ "$(cat "$game/DATA/crunch.dat")" = "a player" ] || fail "a player's file was changed"
    ;;
*)
    fail "unknown step $step"
    ;;
esac
echo "$step: ok"
