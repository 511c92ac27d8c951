#include "quelplay/script/variables.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "formats/records.h"
#include "platform/core/text.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"

std::array<std::string, 10> numberedvars;

namespace {

enum class Kind { Text, Int32, UInt16, UInt8, Boolean };

// One player key: where its field lies in the record and how it reads and is
// written. The record is packed, so fields are moved through their bytes.
struct PlayerKey {
    const char* key;
    Kind kind;
    size_t offset;
    size_t capacity;  // characters of a text field
};

#define QUEL_KEY(key, kind, field)                                \
    PlayerKey {                                                   \
        key, Kind::kind, offsetof(formats::TPlayerRecord, field), \
            sizeof(formats::TPlayerRecord::field) - 1             \
    }

// Tested in this order by both reading and writing.
const PlayerKey playerkeys[] = {
    QUEL_KEY("NAME", Text, name),
    QUEL_KEY("PASSWORD", Text, password),
    QUEL_KEY("GENDER", Text, gender),
    QUEL_KEY("HITPOINTS", Int32, hitpoints),
    QUEL_KEY("MAXHITPOINTS", UInt16, maxhitpoints),
    QUEL_KEY("ALIGNMENT", Int32, alignment),
    QUEL_KEY("GOLDINHAND", Int32, goldinhand),
    QUEL_KEY("GOLDINBANK", Int32, goldinbank),
    QUEL_KEY("CRYSTALS", UInt8, crystals),
    QUEL_KEY("CHARM", UInt8, charm),
    QUEL_KEY("MAGICSKILLS", UInt8, magicskills),
    QUEL_KEY("THEIVINGSKILLS", UInt8, theivingskills),
    QUEL_KEY("INTELLIGENCE", UInt8, intelligence),
    QUEL_KEY("ARMOURNUM", UInt8, armournum),
    QUEL_KEY("WEAPONNUM", UInt8, weaponnum),
    QUEL_KEY("OWNSSCREEN", Text, ownsscreen),
    QUEL_KEY("ALIVE", Boolean, alive),
    QUEL_KEY("NEWDAY", Boolean, newday),
    QUEL_KEY("MARRIEDTO", UInt16, marriedto),
    QUEL_KEY("STRENGTH", UInt16, strength),
    QUEL_KEY("DEFENCE", UInt16, defence),
    QUEL_KEY("QUESTS", UInt8, quests),
    QUEL_KEY("COMPLETEDGAME", UInt8, completedgame),
    QUEL_KEY("LEVEL", UInt8, level),
    QUEL_KEY("SEENTHEEVILONE", Boolean, seentheevilone),
    QUEL_KEY("PLAYERKILLS", UInt16, playerkills),
    QUEL_KEY("PLAYERLAYS", UInt16, playerlays),
    QUEL_KEY("CURSED", Boolean, cursed),
    QUEL_KEY("BOOTS", UInt8, boots),
    QUEL_KEY("NECKLACE", UInt8, necklace),
    QUEL_KEY("RING", UInt8, ring),
    QUEL_KEY("BOAT", Boolean, boat),
    QUEL_KEY("FAIRY", Boolean, fairy),
    QUEL_KEY("EXPERIENCE", Int32, experience),
    QUEL_KEY("CHILDREN", UInt8, children),
    QUEL_KEY("MESSAGES", Boolean, messages),
};
static_assert(std::size(playerkeys) == 36);

#undef QUEL_KEY

const char* const numberednames[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};

// The thirteen flag keys, each with its flag, in the order of the record.
struct ItemFlagKey {
    const char* key;
    formats::Bool8 formats::TWorldObject::*flag;
};
const ItemFlagKey itemflagkeys[13] = {
    {"ITEM.PASSABLE", &formats::TWorldObject::passable},
    {"ITEM.GOLD", &formats::TWorldObject::gold},
    {"ITEM.TRAP", &formats::TWorldObject::trap},
    {"ITEM.LARGETILE", &formats::TWorldObject::largetile},
    {"ITEM.UNDERNEATH", &formats::TWorldObject::underneath},
    {"ITEM.LIFELOST", &formats::TWorldObject::lifelost},
    {"ITEM.WARP", &formats::TWorldObject::warp},
    {"ITEM.PASSABLEONBOAT", &formats::TWorldObject::passableonboat},
    {"ITEM.SIGN", &formats::TWorldObject::sign},
    {"ITEM.ARMOUR", &formats::TWorldObject::armour},
    {"ITEM.WEAPON", &formats::TWorldObject::weapon},
    {"ITEM.TRANSPARENT", &formats::TWorldObject::transparent},
    {"ITEM.VISIBLE", &formats::TWorldObject::visible},
};

const char* BoolText(bool value) {
    return value ? "TRUE" : "FALSE";
}

formats::TPlayerRecord& Player() {
    return players[currentplayer];
}

unsigned char* FieldBytes(const PlayerKey& key) {
    return reinterpret_cast<unsigned char*>(&Player()) + key.offset;
}

void AppendNumber(int64_t value, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendField(const PlayerKey& key, std::string& out) {
    const unsigned char* p = FieldBytes(key);
    switch (key.kind) {
        case Kind::Text: {
            const size_t length = p[0] <= key.capacity ? p[0] : key.capacity;
            out.append(reinterpret_cast<const char*>(p + 1), length);
            return;
        }
        case Kind::Int32: {
            int32_t v;
            std::memcpy(&v, p, sizeof v);
            AppendNumber(v, out);
            return;
        }
        case Kind::UInt16: {
            uint16_t v;
            std::memcpy(&v, p, sizeof v);
            AppendNumber(v, out);
            return;
        }
        case Kind::UInt8: AppendNumber(p[0], out); return;
        case Kind::Boolean: out.append(BoolText(p[0] != 0)); return;
    }
}

// False when the text does not convert; the field is then left as it was.
bool WriteField(const PlayerKey& key, std::string_view value) {
    unsigned char* p = FieldBytes(key);
    if (key.kind == Kind::Text) {
        const size_t n = value.size() < key.capacity ? value.size() : key.capacity;
        if (n > 0) std::memcpy(p + 1, value.data(), n);
        p[0] = static_cast<unsigned char>(n);
        return true;
    }
    if (key.kind == Kind::Boolean) {
        p[0] = platform::UpperCase(value) == "TRUE" ? 1 : 0;
        return true;
    }
    int32_t number;
    if (!platform::TryStrToInt(value, number)) return false;
    // Cut to the field's width: the low bits of the number's pattern.
    const uint32_t bits = static_cast<uint32_t>(number);
    switch (key.kind) {
        case Kind::Int32: std::memcpy(p, &number, sizeof number); break;
        case Kind::UInt16: {
            const uint16_t v = static_cast<uint16_t>(bits);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        default: p[0] = static_cast<unsigned char>(bits); break;
    }
    return true;
}

// The object on the player's square, or nullptr while the player stands off
// the screen or the square names no object of the table.
const formats::TWorldObject* ObjectUnderPlayer() {
    const formats::TPlayerRecord& player = Player();
    const int32_t x = player.posx;
    const int32_t y = player.posy;
    if (x < 1 || x > formats::kMapColumns || y < 1 || y > formats::kMapRows) return nullptr;
    const int32_t object = mapdata.tiles[x][y].tileobject;
    if (object < 1 || object > formats::kWorldObjects) return nullptr;
    return &worldobjects[object];
}

// The weapon object; nullptr for weapon number 0, which names no object.
const formats::TWorldObject* WeaponObject() {
    const int number = Player().weaponnum;
    if (number < 1 || number > formats::kWorldObjects) return nullptr;
    return &worldobjects[number];
}

void AppendAmount(const formats::TWorldObject* object, std::string& out) {
    AppendNumber(object == nullptr ? 0 : int32_t{object->amount}, out);
}

// Every name that is a variable of its own, as the lookup finds it: which
// kind of variable and its number within that kind.
enum class VarKind {
    Player,
    Numbered,
    SuccessfulPrompt,
    WeaponStrength,
    WeaponName,
    ItemFlag,
    ItemData,
    ItemAmount,
    ItemName
};
struct VarName {
    VarKind kind;
    size_t index;
};

// The longest name the lookup or a day variable can match.
constexpr size_t kLongestName = 32;

// The names, upper case, each with its variable, by their length. Built
// once: a name is looked up for every %NAME% of every line, so the lookup
// compares only the few names of its length.
struct NamedVar {
    std::string_view name;
    VarName var;
};
using VarNameLists = std::array<std::vector<NamedVar>, kLongestName + 1>;

const VarNameLists& VarNames() {
    static const VarNameLists lists = [] {
        VarNameLists built;
        // Keys come before the numbered variables, and so on down: the first
        // of a name stays, as in the order of the tests.
        const auto add = [&built](std::string_view name, VarKind kind, size_t index) {
            std::vector<NamedVar>& list = built[name.size()];
            for (const NamedVar& entry : list) {
                if (entry.name == name) return;
            }
            list.push_back({name, VarName{kind, index}});
        };
        for (size_t i = 0; i < std::size(playerkeys); ++i) {
            add(playerkeys[i].key, VarKind::Player, i);
        }
        for (size_t i = 0; i < 10; ++i) add(numberednames[i], VarKind::Numbered, i);
        add("SUCCESSFULPROMPT", VarKind::SuccessfulPrompt, 0);
        add("WEAPON.STRENGTH", VarKind::WeaponStrength, 0);
        add("WEAPON.NAME", VarKind::WeaponName, 0);
        for (size_t i = 0; i < std::size(itemflagkeys); ++i) {
            add(itemflagkeys[i].key, VarKind::ItemFlag, i);
        }
        add("ITEM.DATA", VarKind::ItemData, 0);
        add("ITEM.AMOUNT", VarKind::ItemAmount, 0);
        add("ITEM.NAME", VarKind::ItemName, 0);
        return built;
    }();
    return lists;
}

// Upper-cases name into buffer; false when it is longer than any name that
// can match.
bool UpperName(std::string_view name, char (&buffer)[kLongestName], std::string_view& upper) {
    if (name.size() > kLongestName) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        buffer[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    upper = std::string_view(buffer, name.size());
    return true;
}

// upper is at most kLongestName characters long.
const VarName* FindVarName(std::string_view upper) {
    for (const NamedVar& entry : VarNames()[upper.size()]) {
        if (entry.name[0] == upper[0] && entry.name == upper) return &entry.var;
    }
    return nullptr;
}

bool DayVarTrue(std::string_view upper) {
    const formats::TPlayerRecord& player = Player();
    for (const auto* list : {&player.samedayvars, &player.everydayvars}) {
        for (const formats::TDayVar& entry : *list) {
            if (entry.varvalue != 0 && entry.varname.View() == upper) return true;
        }
    }
    return false;
}

void SetDayVar(formats::RangeArray<formats::TDayVar, 1, 40>& list, std::string_view name,
               bool value) {
    const std::string n = platform::UpperCase(name);
    for (formats::TDayVar& entry : list) {
        if (entry.varname.View() == n) {
            entry.varvalue = value ? 1 : 0;
            return;
        }
    }
    // Every entry in use: the one that arrived first goes.
    formats::TDayVar* target = nullptr;
    for (formats::TDayVar& entry : list) {
        if (entry.varname.Empty()) {
            target = &entry;
            break;
        }
    }
    if (target == nullptr) {
        for (int i = 1; i < 40; ++i) list[i] = list[i + 1];
        target = &list[40];
    }
    target->varname.Set(n);
    target->varvalue = value ? 1 : 0;
}

}  // namespace

void AppendVar(std::string_view name, std::string& out) {
    char buffer[kLongestName];
    std::string_view n;
    if (!UpperName(name, buffer, n)) {
        out.append(BoolText(false));
        return;
    }
    const VarName* var = FindVarName(n);
    if (var == nullptr) {
        out.append(BoolText(DayVarTrue(n)));
        return;
    }
    switch (var->kind) {
        case VarKind::Player: AppendField(playerkeys[var->index], out); return;
        case VarKind::Numbered: out.append(numberedvars[var->index]); return;
        case VarKind::SuccessfulPrompt: out.append(BoolText(successfulprompt)); return;
        // Weapon number 0 names no object: it reads as no object at all.
        case VarKind::WeaponStrength: AppendAmount(WeaponObject(), out); return;
        case VarKind::WeaponName: {
            const formats::TWorldObject* weapon = WeaponObject();
            if (weapon != nullptr) out.append(weapon->objectname.View());
            return;
        }
        // Off the screen, or on a square without an object of the table, the
        // player stands on nothing: every flag false, no data, amount 0.
        case VarKind::ItemFlag: {
            const formats::TWorldObject* object = ObjectUnderPlayer();
            out.append(BoolText(object != nullptr && object->*itemflagkeys[var->index].flag != 0));
            return;
        }
        case VarKind::ItemData: {
            const formats::TWorldObject* object = ObjectUnderPlayer();
            if (object != nullptr) out.append(object->objectdata.View());
            return;
        }
        case VarKind::ItemAmount: AppendAmount(ObjectUnderPlayer(), out); return;
        case VarKind::ItemName: {
            const formats::TWorldObject* object = ObjectUnderPlayer();
            if (object != nullptr) out.append(object->objectname.View());
            return;
        }
    }
}

std::string GetVar(std::string_view name) {
    std::string value;
    AppendVar(name, value);
    return value;
}

void SetVar(std::string_view name, std::string_view value) {
    char buffer[kLongestName];
    std::string_view n;
    if (!UpperName(name, buffer, n)) return;
    const VarName* var = FindVarName(n);
    if (var == nullptr) return;
    if (var->kind == VarKind::Player) {
        if (!WriteField(playerkeys[var->index], value)) {
            platform::ShowMessage("Error Setting Varible " + std::string(n) + " to value " +
                                  std::string(value) + ". Check value is correct");
        }
    } else if (var->kind == VarKind::Numbered) {
        numberedvars[var->index] = value;
    }
}

void SetSameDayVar(std::string_view name, bool value) {
    SetDayVar(Player().samedayvars, name, value);
}

void SetEveryDayVar(std::string_view name, bool value) {
    SetDayVar(Player().everydayvars, name, value);
}
