// Entering a map: the current screen and its world loaded from the game
// folder, or the player put back where he was last drawn.
#pragma once

#include <optional>
#include <string>

// What a map entry did.
enum class MapEntry {
    Entered,  // the map and its world are loaded
    Failed,   // the map or its object file missing or unreadable: the player
              // was told and put back
};

// Enters the map file at path (inside the game folder: a path that leads
// outside counts as a missing map) into mapdata together with its world object
// file from the game folder. Empties monstergrid and disarms attackmode
// first. Never throws: a missing or unreadable map is told to the player, who
// is put back where he was last drawn.
MapEntry LoadMap(const std::string& path);
// LoadMap for a map file name from a player record or a script, which is
// found inside the game folder only: a name that leads out of it is missing.
MapEntry LoadMapNamed(const std::string& name);
// LoadMap with the file already found (nothing: missing); path is the name
// the player is told.
MapEntry LoadMapFound(const std::string& path, const std::optional<std::string>& found);

// Sees every map entry made while it lives, those of nested calls included: a
// caller that runs something which may enter a map (a script line) asks it
// afterwards. Watches nest; each sees all entries made in its life.
class MapEntryWatch {
public:
    MapEntryWatch();
    ~MapEntryWatch();
    MapEntryWatch(const MapEntryWatch&) = delete;
    MapEntryWatch& operator=(const MapEntryWatch&) = delete;

    // The last entry made while watching; nothing when none was.
    std::optional<MapEntry> Last() const { return last_; }

private:
    friend MapEntry ReportMapEntry(MapEntry entry);
    MapEntryWatch* outer_;
    std::optional<MapEntry> last_;
};
