// The inn of the sample world, the Boar and Lantern, and the scripts its
// keeper runs: a menu that sells a sword and offers the news, the mail and
// the rankings.
#include "world/world.h"

namespace world {

std::unique_ptr<formats::TMapRecord> InnMap() {
    auto map = NewMap("The Boar and Lantern");
    for (int x = 1; x <= formats::kMapColumns; ++x) {
        for (int y = 1; y <= formats::kMapRows; ++y) Put(*map, x, y, "Floor");
    }
    map->defaulttile = ObjectNumber("Floor");
    for (int x = 1; x <= formats::kMapColumns; ++x) {
        Put(*map, x, 1, "Stone Wall");
        Put(*map, x, formats::kMapRows, "Stone Wall");
    }
    for (int y = 1; y <= formats::kMapRows; ++y) {
        Put(*map, 1, y, "Stone Wall");
        Put(*map, formats::kMapColumns, y, "Stone Wall");
    }
    // The keeper stands behind his counter; bumping into it calls him.
    for (int x = 5; x <= 15; ++x) Put(*map, x, 4, "Counter");
    // The front door leads back to where the guest came in, the back door
    // out to the east side of the green.
    Put(*map, 10, formats::kMapRows, "Door", "RETURN");
    Put(*map, formats::kMapColumns, 8, "Door", "ENTERMAP main 19 8");
    Put(*map, 3, 13, "Inn Sign");
    Put(*map, 17, 12, "Gold", "GOLD 5");
    map->defaultx = 10;
    map->defaulty = 14;
    SetLine(map->startscript[1], "MUSIC inn");
    SetLine(map->startscript[2], "TALK \"Welcome to the Boar and Lantern, traveller!\"");
    SetLine(map->startscript[3], "EXTERNAL innkeeper.txt");
    return map;
}

const std::vector<ScriptFile>& Scripts() {
    static const std::vector<ScriptFile> scripts = {
        {"innkeeper.txt",
         "CHOICE \"The innkeeper: what will it be?\"\r\n"
         "ITEM \"A sword, 20 gold\" \"EXTERNAL buysword.txt\"\r\n"
         "ITEM \"Today's news\" NEWS\r\n"
         "ITEM \"Write a letter\" POSTMSG\r\n"
         "ITEM \"Read thy letters\" READMSG\r\n"
         "ITEM \"The rankings\" SHOWRANKINGS\r\n"
         "ITEM \"Nothing, thanks\" \"MSG Farewell! 14\"\r\n"
         "ENDCHOICE\r\n"},
        {"buysword.txt",
         "IF 20 > %GOLDINHAND%\r\n"
         "TALK \"Thou hast not the gold, friend.\"\r\n"
         "ENDIF\r\n"
         "IF %GOLDINHAND% > 19\r\n"
         "DEC GOLDINHAND 20\r\n"
         "REMOVEWEAPON\r\n"
         "SETWEAPON SWORD\r\n"
         "MSG \"Thou buyest a fine sword.\" 14\r\n"
         "ENDIF\r\n"},
    };
    return scripts;
}

}  // namespace world
