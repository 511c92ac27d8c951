# Copies the sample game folder's files (the world, its pictures and its music)
# into a game folder.
#
#   cmake -DSAMPLE=<sample folder> -DGAME=<game folder> [-DREPLACE=ON] -P fill_game_folder.cmake
#
# Without REPLACE a file is copied only where the game folder has nothing of
# that name in any letter case, a link included (even one leading nowhere):
# whatever is there may be an author's work, and a missing file holds none. A
# world from Windows may name "main.QVX" as "MAIN.QVX" or "tiles" as "TILES",
# which the game finds too, but only while no entry of the exact name stands
# beside it; such a folder is the author's, and nothing is added into it.
#
# With REPLACE every sample file replaces the game folder's; a link there is
# removed first, so nothing is written where it leads. Files the sample folder
# does not hold (the players' DATA, an author's own maps) are never touched.
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${SAMPLE}" OR "${GAME}" STREQUAL "")
    message(FATAL_ERROR
            "usage: cmake -DSAMPLE=<folder> -DGAME=<folder> [-DREPLACE=ON] -P fill_game_folder.cmake")
endif()

# True in ${out} when the game folder holds the sample entry (a path relative
# to both folders) under its name in another letter case. Names the sample
# folder holds itself do not count: "music" and "MUSIC" are two folders of it.
function(present_in_other_case entry out)
    get_filename_component(parent "${entry}" DIRECTORY)
    get_filename_component(name "${entry}" NAME)
    file(GLOB theirs LIST_DIRECTORIES true RELATIVE "${GAME}/${parent}" "${GAME}/${parent}/*")
    file(GLOB ours LIST_DIRECTORIES true RELATIVE "${SAMPLE}/${parent}" "${SAMPLE}/${parent}/*")
    if(ours)
        list(REMOVE_ITEM theirs ${ours})
    endif()
    string(TOLOWER "${theirs}" theirs)
    string(TOLOWER "${name}" name)
    if(name IN_LIST theirs)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${SAMPLE}" "${SAMPLE}/*")
list(SORT entries)
file(MAKE_DIRECTORY "${GAME}")
set(added)
set(replaced)
set(authors)  # folders present in another letter case, as "<name>/"
foreach(entry IN LISTS entries)
    set(from "${SAMPLE}/${entry}")
    set(to "${GAME}/${entry}")
    set(inside FALSE)
    foreach(folder IN LISTS authors)
        string(FIND "${entry}" "${folder}" at)
        if(at EQUAL 0)
            set(inside TRUE)
        endif()
    endforeach()
    if(inside)
        continue()
    endif()
    if(IS_DIRECTORY "${from}")
        if(NOT REPLACE AND NOT EXISTS "${to}")
            present_in_other_case("${entry}" there)
            if(there)
                list(APPEND authors "${entry}/")
                continue()
            endif()
        endif()
        file(MAKE_DIRECTORY "${to}")
    elseif(REPLACE)
        if(IS_SYMLINK "${to}")
            file(REMOVE "${to}")
        endif()
        file(COPY_FILE "${from}" "${to}")
        list(APPEND replaced "${entry}")
    else()
        if(EXISTS "${to}" OR IS_SYMLINK "${to}")
            continue()
        endif()
        present_in_other_case("${entry}" there)
        if(NOT there)
            file(COPY_FILE "${from}" "${to}")
            list(APPEND added "${entry}")
        endif()
    endif()
endforeach()
if(added)
    list(JOIN added ", " names)
    message(STATUS "Added to the game folder, which lacked them: ${names}")
endif()
if(replaced)
    list(JOIN replaced ", " names)
    message(STATUS "Replaced in the game folder with the newest sample: ${names}")
endif()
