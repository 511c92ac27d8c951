#include "quelplay/game/combat.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/random.h"
#include "platform/core/text.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/keyboard.h"
#include "quelplay/game/messagelog.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"

namespace {

// Hit points go down by a damage of up to 2^31 - 2; a monster file or a script
// may already hold a value near the bottom of the range, so the result stops
// there instead of wrapping round to a large positive number.
int32_t Lowered(int32_t hp, int32_t damage) {
    return int32_t(std::max<int64_t>(int64_t(hp) - damage, std::numeric_limits<int32_t>::min()));
}

void Taunt(int32_t x, int32_t y) {
    if (!InGrid(x, y)) {
        ShowMessageLine(ColourOf(14), kNothingToAttack);
        return;
    }
    const std::string obj = ObjectOfSquare(x, y).objectname.Get();
    const int32_t pick = platform::Random(5) + 1;
    const int32_t colour = platform::Random(7) + 8;
    std::string text;
    switch (pick) {
        case 1: text = "Stupid " + obj + " take this!"; break;
        case 2: text = "Die " + obj; break;
        case 3: text = "Eat me " + obj; break;
        case 4: text = "You attempt to attack the inanimate " + obj; break;
        default: text = "What did the " + obj + " ever do to you?"; break;
    }
    ShowMessageLine(ColourOf(colour), text);
}

// The monster is gone before its death script runs, so the script sees the
// square free; the lines run from a copy, since a line may place new monsters
// on the very square.
void Kill(int32_t x, int32_t y, const std::string& monstername) {
    ShowMessageLine(ColourOf(13), "You killed the " + monstername);
    formats::TMonster& m = monstergrid[x][y];
    const auto lines = std::make_unique<decltype(formats::TMonster::commands)>(m.commands);
    m.monstername.Clear();
    for (const auto& line : *lines) RunScriptLine(line.View());
    DrawTile(x, y);
}

}  // namespace

void Attack(int32_t dx, int32_t dy) {
    attackmode = false;
    formats::TPlayerRecord& p = players[currentplayer];
    const int32_t x =
        int32_t(std::clamp<int64_t>(int64_t(p.posx) + dx, std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max()));
    const int32_t y =
        int32_t(std::clamp<int64_t>(int64_t(p.posy) + dy, std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max()));
    if (!InGrid(x, y) || monstergrid[x][y].monstername.Empty()) {
        Taunt(x, y);
        return;
    }
    formats::TMonster& m = monstergrid[x][y];
    const std::string monstername = m.monstername.Get();
    using platform::IntToStr;

    // The attack is drawn before the defence; each draw is a statement of its
    // own, so the order holds whatever the compiler does with an expression.
    // A negative bound draws 0, like a bound of 0.
    const int32_t attack = platform::Random(p.strength);
    const int32_t defence = platform::Random(m.defence);
    const int32_t blow = attack - defence;
    if (blow > 0) {
        ShowMessageLine(ColourOf(15),
                        "You attacked the " + monstername + " for " + IntToStr(blow) + " damage.");
        m.hp = Lowered(m.hp, blow);
    } else {
        ShowMessageLine(ColourOf(10), "You missed the " + monstername);
    }
    if (m.hp < 1) {
        Kill(x, y, monstername);
        return;
    }

    // The same order for the strike back. Both draws are whole numbers from 0
    // up, so the difference stays in range.
    const int32_t strike = platform::Random(m.str);
    const int32_t guard = platform::Random(p.defence);
    const int32_t back = strike - guard;
    if (back > 0) {
        ShowMessageLine(ColourOf(15),
                        "The " + monstername + " attacked you for " + IntToStr(back) + " damage.");
        p.hitpoints = Lowered(p.hitpoints, back);
    } else {
        ShowMessageLine(ColourOf(10), "The " + monstername + " missed you completely");
    }
    if (p.hitpoints < 0) {
        ShowMessageLine(ColourOf(12), p.name.Get() + " was killed by the " + monstername);
    }
    ShowMessageLine(ColourOf(11), monstername + " life - " + IntToStr(m.hp) + " HP");
}

void Die() {
    GameWindow()->diedimg->show();
    formats::TPlayerRecord& p = players[currentplayer];
    p.goldinhand = 0;
    p.alive = false;
    ShowMessageLine(ColourOf(12), "You have died today. Push 'Q' to Quit");
    SavePlayer(currentplayer);
}
