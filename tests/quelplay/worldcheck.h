// A check of a whole game folder as a player meets it, through the game's own
// map loading, drawing, square rules, tokenizer and command table:
// - every square of every map that carries a line or a link, and every square
//   where a map's monsters wait, is reached on foot (or by the boat where a
//   line gives one) from each way into the map: its arrival square, every
//   square that leads into it, and, on a new player's first map, every square
//   he may be put on at random;
// - every line of squares, start-up scripts, death scripts and script files
//   fits its field, has its double quotes paired (a line cut at its field's
//   end leaves one open) and starts with a command the game knows;
// - every link and every line that goes to a map names a map that exists.
//
// The game folder is the program folder (a quel::test::GameFolder); its player
// store is written, as a new player is made there. The game's windows must
// exist and the command routines be installed. Returns one text per fault.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "formats/gamefolder.h"
#include "platform/core/text.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/mapentry.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/script/tokenizer.h"
#include "quelplay/script/worldcommands.h"

namespace quel::test {

namespace worldcheck {

using Square = std::pair<int32_t, int32_t>;

inline std::string Where(const std::string& map, Square s) {
    return map + " (" + std::to_string(s.first) + "," + std::to_string(s.second) + ")";
}

inline std::string Upper(std::string_view text) {
    return platform::UpperCase(text);
}

// The problems of one line of a field that holds `capacity` characters.
inline std::vector<std::string> LineFaults(const std::string& where, std::string_view line,
                                           size_t capacity) {
    std::vector<std::string> faults;
    const std::string shown = where + ": '" + std::string(line) + "'";
    if (line.size() > capacity) {
        faults.push_back(shown + " is longer than its " + std::to_string(capacity) + " characters");
    }
    if (std::count(line.begin(), line.end(), '"') % 2 != 0) {
        faults.push_back(shown + " leaves a double quote open");
    }
    const ScriptTokens tokens = Tokenize(line);
    if (GetCommandRoutine(Upper(tokens[0])) == nullptr) {
        faults.push_back(shown + " starts with '" + tokens[0] + "', which is no command");
    }
    return faults;
}

// A number of a line, 0 when it is none (the game would stop the line there).
inline int32_t NumberOr0(const std::string& text) {
    try {
        return platform::StrToInt(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// Squares covered by a large object, and squares that refer to another one,
// act through the square they name.
inline bool ActsThroughAnchor(const formats::TMapTile& tile) {
    return tile.data == "LARGE" || tile.data == "REFERTO";
}

// A line that takes the player to another screen: walking goes on from there,
// not from this square.
inline bool LeavesTheMap(std::string_view line) {
    const std::string word = Upper(Tokenize(line)[0]);
    return word == "ENTERMAP" || word == "WARP" || word == "SCREEN" || word == "RETURN";
}

struct MapFacts {
    std::set<Square> mustreach;    // squares with a line or a link, monster ground
    std::set<Square> entries;      // the ways in
    bool randomplacement = false;  // a new player lands anywhere he may stand
};

class Checker {
public:
    std::vector<std::string> Run() {
        const std::string folder = formats::GetProgramFolder();
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::filesystem::path& path = entry.path();
            if (entry.is_regular_file() && Upper(path.extension().string()) == ".QVX") {
                maps_[Upper(path.stem().string())] = path.stem().string();
            }
        }
        if (maps_.empty()) faults_.push_back("the game folder holds no map");

        // A new player: where he starts, and whether at random.
        ClearPlayerStore();
        currentplayer = 1;
        if (!InitPlayerRecord(1, "Checker", "pw", "M", "male1.bmp")) {
            faults_.push_back("no new player can be made");
            return faults_;
        }
        const std::string first = Upper(players[1].currentmap.View());
        if (!maps_.count(first)) {
            faults_.push_back("a new player's first map " + players[1].currentmap.Get() +
                              " does not exist");
        } else if (players[1].posx == -1 || players[1].posy == -1) {
            facts_[first].randomplacement = true;
        }

        for (const auto& [key, name] : maps_) Survey(key, name);
        for (const auto& [key, name] : maps_) Walk(key, name);
        DeathScripts();
        ScriptFiles(folder);
        return faults_;
    }

private:
    // Loads a map as the game enters it: the file, its world objects, and the
    // drawing that marks the squares a large object covers.
    static void Enter(const std::string& name) {
        LoadMapNamed(name + ".QVX");
        RenderScreen();
    }

    std::optional<std::string> MapKey(std::string_view name) const {
        const std::string key = Upper(name.substr(0, kMapNameChars));
        if (!maps_.count(key)) return std::nullopt;
        return key;
    }

    // Records an entry into the map named by a link or a line.
    void EntryInto(const std::string& where, std::string_view target, int32_t x, int32_t y) {
        const auto key = MapKey(target);
        if (!key) {
            faults_.push_back(where + " leads to the map '" + std::string(target) +
                              "', which does not exist");
            return;
        }
        if (!InGrid(x, y)) {
            faults_.push_back(where + " leads to " + Where(maps_.at(*key), {x, y}) +
                              ", outside the map");
            return;
        }
        facts_[*key].entries.insert({x, y});
    }

    // The arrival square of a map, -1 when it has none.
    Square Arrival(const std::string& key) {
        Enter(maps_.at(key));
        return {mapdata.defaultx, mapdata.defaulty};
    }

    void Survey(const std::string& key, const std::string& name) {
        Enter(name);
        MapFacts& facts = facts_[key];
        if (InGrid(mapdata.defaultx, mapdata.defaulty)) {
            facts.entries.insert({mapdata.defaultx, mapdata.defaulty});
        }
        // Kept: finding the arrival squares of other maps loads them.
        const auto map = std::make_unique<formats::TMapRecord>(mapdata);
        std::vector<std::pair<std::string, Square>> screens;  // SCREEN / ENTERMAP without square
        for (int32_t x = 1; x <= kGridColumns; ++x) {
            for (int32_t y = 1; y <= kGridRows; ++y) {
                const formats::TMapTile& tile = map->tiles[x][y];
                if (ActsThroughAnchor(tile)) continue;
                const std::string where = Where(name, {x, y});
                if (IsLink(x, y)) {
                    facts.mustreach.insert({x, y});
                    std::string target;
                    int32_t tx, ty;
                    GetLink(x, y, target, tx, ty);
                    if (!target.empty()) EntryInto(where, target, tx, ty);
                }
                const std::string line = GetTileData(x, y);
                if (line.empty() || line == "NO DATA") continue;
                facts.mustreach.insert({x, y});
                for (auto& fault : LineFaults(where, line, tile.data.capacity)) {
                    faults_.push_back(std::move(fault));
                }
                const ScriptTokens t = Tokenize(line);
                const std::string word = Upper(t[0]);
                if (word == "ENTERMAP" || word == "WARP") {
                    if (!t[2].empty() && !t[3].empty()) {
                        EntryInto(where, t[1], NumberOr0(t[2]), NumberOr0(t[3]));
                    } else {
                        screens.push_back({t[1], {x, y}});
                    }
                } else if (word == "SCREEN") {
                    screens.push_back({t[1], {x, y}});
                }
            }
        }
        for (int i = 1; i <= 50; ++i) {
            const auto& line = map->startscript[i];
            if (line.Empty()) continue;
            const std::string where = name + " start-up line " + std::to_string(i);
            for (auto& fault : LineFaults(where, line.View(), line.capacity)) {
                faults_.push_back(std::move(fault));
            }
            if (Upper(Tokenize(line.View())[0]) == "MONSTERS") {
                // They wait on the map's ground squares.
                for (int32_t x = 1; x < kGridColumns; ++x) {
                    for (int32_t y = 1; y < kGridRows; ++y) {
                        if (map->tiles[x][y].tileobject == map->defaulttile) {
                            facts.mustreach.insert({x, y});
                        }
                    }
                }
            }
        }
        for (const auto& [target, from] : screens) {
            const auto other = MapKey(target);
            if (!other) {
                faults_.push_back(Where(name, from) + " leads to the map '" + target +
                                  "', which does not exist");
                continue;
            }
            const Square arrival = Arrival(*other);
            if (!InGrid(arrival.first, arrival.second)) {
                faults_.push_back(Where(name, from) + " leads to " + maps_.at(*other) +
                                  ", which has no arrival square");
                continue;
            }
            facts_[*other].entries.insert(arrival);
        }
    }

    // Every square met (stood on or bumped into) walking from one square.
    std::set<Square> Reached(Square start) {
        formats::TPlayerRecord& p = players[currentplayer];
        std::set<Square> met{start};
        std::set<std::tuple<int32_t, int32_t, bool>> seen{{start.first, start.second, false}};
        std::queue<std::tuple<int32_t, int32_t, bool>> todo;
        todo.push({start.first, start.second, false});
        const std::array<Square, 4> steps{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
        while (!todo.empty()) {
            const auto [x, y, boat] = todo.front();
            todo.pop();
            for (const auto& [dx, dy] : steps) {
                const int32_t nx = x + dx, ny = y + dy;
                if (!InGrid(nx, ny)) continue;
                Square target{nx, ny};
                if (ActsThroughAnchor(mapdata.tiles[nx][ny])) {
                    target = {mapdata.tiles[nx][ny].x, mapdata.tiles[nx][ny].y};
                    if (!InGrid(target.first, target.second)) continue;
                }
                met.insert(target);
                const std::string line = GetTileData(target.first, target.second);
                p.boat = boat;
                // Boarding is a line of the square, run before the square
                // is tested, as a move does.
                if (Upper(Tokenize(line)[0]) == "SET") RunScriptLine(line);
                if (!CanEnter(target.first, target.second)) continue;
                const bool afloat = p.boat != 0;
                bool leaves = LeavesTheMap(line);
                const bool border = nx == 1 || nx == kGridColumns || ny == 1 || ny == kGridRows;
                if (IsLink(target.first, target.second) && !border) leaves = true;
                if (leaves) continue;
                if (seen.insert({nx, ny, afloat}).second) todo.push({nx, ny, afloat});
            }
        }
        return met;
    }

    void Walk(const std::string& key, const std::string& name) {
        Enter(name);
        MapFacts& facts = facts_[key];
        std::set<Square> entries = facts.entries;
        if (facts.randomplacement) {
            for (int32_t x = 1; x <= kGridColumns; ++x) {
                for (int32_t y = 1; y <= kGridRows; ++y) {
                    players[currentplayer].boat = false;
                    if (CanEnter(x, y)) entries.insert({x, y});
                }
            }
        }
        for (const Square& entry : entries) {
            players[currentplayer].boat = false;
            if (!CanEnter(entry.first, entry.second)) {
                faults_.push_back("the way into " + Where(name, entry) +
                                  " arrives on a square that cannot be entered");
            }
        }
        // Per square that is not reached: the ways in it is missed from.
        std::map<Square, std::vector<Square>> missed;
        for (const Square& entry : entries) {
            const std::set<Square> met = Reached(entry);
            for (const Square& s : facts.mustreach) {
                if (!met.count(s)) missed[s].push_back(entry);
            }
        }
        for (const auto& [square, from] : missed) {
            faults_.push_back(Where(name, square) + " " + Describe(square) +
                              " is not reached from " + std::to_string(from.size()) + " of " +
                              std::to_string(entries.size()) + " ways in, such as " +
                              Where(name, from.front()));
        }
    }

    // What a square holds that makes it a place to reach, on the current map.
    static std::string Describe(Square s) {
        const std::string line = GetTileData(s.first, s.second);
        if (!line.empty() && line != "NO DATA") return "'" + line + "'";
        if (IsLink(s.first, s.second))
            return "(a link to " + mapdata.tiles[s.first][s.second].map.Get() + ")";
        return "(where monsters wait)";
    }

    void DeathScripts() {
        LoadMonsterFile();
        for (const formats::TMonster& m : monsterdb) {
            if (m.monstername.Empty()) continue;
            for (int i = 1; i <= 50; ++i) {
                const auto& line = m.commands[i];
                if (line.Empty()) continue;
                const std::string where =
                    "the monster " + m.monstername.Get() + " line " + std::to_string(i);
                for (auto& fault : LineFaults(where, line.View(), line.capacity)) {
                    faults_.push_back(std::move(fault));
                }
            }
        }
    }

    void ScriptFiles(const std::string& folder) {
        const std::filesystem::path scripts = std::filesystem::path(folder) / "SCRIPTS";
        if (!std::filesystem::is_directory(scripts)) return;
        for (const auto& entry : std::filesystem::directory_iterator(scripts)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.empty()) continue;
                const std::string where = "SCRIPTS/" + entry.path().filename().string() + " line " +
                                          std::to_string(number);
                for (auto& fault : LineFaults(where, line, kMaxScriptLineLength)) {
                    faults_.push_back(std::move(fault));
                }
            }
        }
    }

    std::map<std::string, std::string> maps_;  // upper-cased name -> file name
    std::map<std::string, MapFacts> facts_;
    std::vector<std::string> faults_;
};

}  // namespace worldcheck

inline std::vector<std::string> CheckWorld() {
    return worldcheck::Checker().Run();
}

}  // namespace quel::test
