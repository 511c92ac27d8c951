#include "quelplay/script/worldcommands.h"

#include <optional>

#include "platform/core/random.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/messagelog.h"
#include "quelplay/game/monsters.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/variables.h"

namespace {

formats::TPlayerRecord& Player() {
    return players[currentplayer];
}

// The map file a script names, inside the game folder, or nothing: a name that
// leads out of the folder is a missing map.
std::optional<std::string> MapFile(const std::string& map) {
    const auto found = GameFilePath(map + ".QVX");
    if (!found || !platform::FileExists(*found)) return std::nullopt;
    return found;
}

// A position a script stores: a column or row outside the grid becomes -1,
// so the next drawing places the player on a free square instead of off the
// screen.
int32_t Column(int32_t x) {
    return x >= 1 && x <= kGridColumns ? x : -1;
}
int32_t Row(int32_t y) {
    return y >= 1 && y <= kGridRows ? y : -1;
}

int32_t Wrapped(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// 0..n-1; a bound of 0 or below gives 0.
int32_t RandomBelow(int32_t n) {
    return n > 0 ? platform::Random(n) : 0;
}

}  // namespace

void ENTERMAP(const std::string& map, const std::string& x, const std::string& y,
              const std::string&) {
    if (!MapFile(map)) return;  // nothing at all happens
    formats::TPlayerRecord& p = Player();
    if (platform::UpperCase(map) != platform::UpperCase(p.currentmap.Get())) {
        p.returnmap = p.currentmap.View();
        p.currentmap = std::string_view(map).substr(0, kMapNameChars);
        EnterMap();
    }
    // Player() again: the start script of the new map may have run anything.
    Player().posx = x.empty() ? mapdata.defaultx : Column(platform::StrToInt(x));
    Player().posy = y.empty() ? mapdata.defaulty : Row(platform::StrToInt(y));
}

void SCREEN(const std::string& map, const std::string&, const std::string&, const std::string&) {
    formats::TPlayerRecord& p = Player();
    p.returnmap = p.currentmap.View();
    p.currentmap = std::string_view(map).substr(0, kMapNameChars);
    p.returnx = p.lastx;
    p.returny = p.lasty;
    EnterMap();
    Player().posx = mapdata.defaultx;
    Player().posy = mapdata.defaulty;
    DrawPlayer();
}

void RETURN(const std::string&, const std::string&, const std::string&, const std::string&) {
    formats::TPlayerRecord& p = Player();
    p.currentmap = p.returnmap.View();
    p.posx = p.returnx;
    p.posy = p.returny;
    EnterMap();
    DrawPlayer();
}

void REMOVETILE(const std::string& x, const std::string& y, const std::string&,
                const std::string&) {
    const int32_t row = platform::StrToInt(y);
    const int32_t column = platform::StrToInt(x);
    if (!InGrid(column, row)) return;  // no square there: nothing changes
    formats::TMapTile& tile = mapdata.tiles[column][row];
    tile.tileobject = mapdata.defaulttile;
    tile.data.Clear();
    DrawTile(column, row);
}

void REPLACETILE(const std::string& x, const std::string& y, const std::string& object,
                 const std::string& data) {
    const int32_t row = platform::StrToInt(y);
    const int32_t column = platform::StrToInt(x);
    const int32_t number = FindWorldObject(object);
    // No square there, or no object of that name: a square must always show
    // an object of 1..300, so nothing changes.
    if (!InGrid(column, row) || number < 1) return;
    formats::TMapTile& tile = mapdata.tiles[column][row];
    tile.tileobject = number;
    if (!data.empty()) tile.data = data;  // cut to the field's 50 characters
    DrawTile(column, row);
}

void FILL(const std::string& object, const std::string& n, const std::string&, const std::string&) {
    const int32_t count = platform::StrToInt(n);
    const int32_t number = FindWorldObject(object);
    if (number < 1) return;  // no such object to scatter
    FillObject(number, count);
}

void MONSTERS(const std::string& n, const std::string&, const std::string&, const std::string&) {
    PlaceMonsters(platform::StrToInt(n));
}

void CollectGold(int32_t n) {
    ShowMessageLine(ColourOf(14), "You collect " + platform::IntToStr(n) + " gold pieces.");
    formats::TPlayerRecord& p = Player();
    p.goldinhand = Wrapped(int64_t{p.goldinhand} + n);
    // Off the screen (not placed yet) there is no square to clear.
    if (InGrid(p.posx, p.posy)) {
        formats::TMapTile& tile = mapdata.tiles[p.posx][p.posy];
        tile.data.Clear();
        tile.tileobject = mapdata.defaulttile;
    }
    DrawPlayer();
}

void GOLD(const std::string& n, const std::string&, const std::string&, const std::string&) {
    CollectGold(platform::StrToInt(n));
}

void GETGOLD(const std::string& n, const std::string& max, const std::string&, const std::string&) {
    formats::TPlayerRecord& p = Player();
    if (n != "RANDOM") {
        const int32_t amount = platform::StrToInt(n);
        p.goldinhand = Wrapped(int64_t{p.goldinhand} + amount);
        ShowMessageLine(ColourOf(14), "Your get " + n + " gold pieces");
        return;
    }
    const int32_t amount = RandomBelow(platform::StrToInt(max));
    p.goldinhand = Wrapped(int64_t{p.goldinhand} + amount);
    ShowMessageLine(ColourOf(14), "Your get " + platform::IntToStr(amount) + " gold pieces");
}

void SETWEAPON(const std::string& object, const std::string&, const std::string&,
               const std::string&) {
    const int32_t number = FindWorldObject(object);
    // weaponnum is one byte and 255 means none: objects from 255 up cannot be
    // held, so they change nothing, like a name of no object.
    if (number < 1 || number >= kNoWeapon) return;
    formats::TPlayerRecord& p = Player();
    p.weaponnum = static_cast<uint8_t>(number);
    p.strength =
        static_cast<uint16_t>(p.strength + static_cast<uint16_t>(worldobjects[number].amount));
}

void REMOVEWEAPON(const std::string&, const std::string&, const std::string&, const std::string&) {
    formats::TPlayerRecord& p = Player();
    // Weapon 0 names no object: its amount reads as 0.
    const uint16_t amount = static_cast<uint16_t>(ObjectNumbered(p.weaponnum).amount);
    p.strength = static_cast<uint16_t>(p.strength - amount);
    p.weaponnum = kNoWeapon;
}

void SET(const std::string& variable, const std::string& value, const std::string&,
         const std::string&) {
    SetVar(variable, value);
}

void INC(const std::string& variable, const std::string& n, const std::string&,
         const std::string&) {
    const int32_t value = platform::StrToInt(GetVar(variable));
    const int32_t step = platform::StrToInt(n);
    SetVar(variable, platform::IntToStr(Wrapped(int64_t{value} + step)));
}

void DEC(const std::string& variable, const std::string& n, const std::string&,
         const std::string&) {
    const int32_t value = platform::StrToInt(GetVar(variable));
    const int32_t step = platform::StrToInt(n);
    SetVar(variable, platform::IntToStr(Wrapped(int64_t{value} - step)));
}

void MULTIPLY(const std::string& a, const std::string& b, const std::string& variable,
              const std::string&) {
    const int32_t left = platform::StrToInt(a);
    const int32_t right = platform::StrToInt(b);
    SetVar(variable, platform::IntToStr(Wrapped(int64_t{left} * right)));
}

void RANDOM(const std::string& variable, const std::string& n, const std::string&,
            const std::string&) {
    const int32_t bound = platform::StrToInt(n);
    SetVar(variable, platform::IntToStr(RandomBelow(bound)));
}

void SETSAMEDAYVAR(const std::string& name, const std::string& value, const std::string&,
                   const std::string&) {
    SetSameDayVar(name, value == "TRUE");
}

void SETEVERYDAYVAR(const std::string& name, const std::string& value, const std::string&,
                    const std::string&) {
    SetEveryDayVar(name, value == "TRUE");
}
