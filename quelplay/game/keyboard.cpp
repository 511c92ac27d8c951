#include "quelplay/game/keyboard.h"

#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/keys.h"
#include "quelplay/game/combat.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/messagelog.h"
#include "quelplay/game/movement.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/script/variables.h"
#include "quelplay/title.h"

bool attackmode = false;
bool keybusy = false;

namespace {

// Frees the key guard however the key's handling ends, an error included.
class KeyGuard {
public:
    KeyGuard() { keybusy = true; }
    ~KeyGuard() { keybusy = false; }
    KeyGuard(const KeyGuard&) = delete;
    KeyGuard& operator=(const KeyGuard&) = delete;
};

void MoveOrAttack(int32_t dx, int32_t dy) {
    if (attackmode) {
        Attack(dx, dy);
    } else {
        MovePlayer(dx, dy);
    }
}

// Loads the player's own world object file again; a name that would lead
// out of the game folder counts as a missing file.
void ReloadWorldObjects(const formats::TPlayerRecord& p) {
    // Found as every world file is: a link leading out is no file of the game.
    LoadWorldFile(p.worldname.Get() + ".wof");
}

}  // namespace

void GameKeyDown(int key) {
    namespace vk = platform::vk;
    // Before the guard: Enter ends a script's wait even while an action runs.
    if (key == vk::Return) waitingforkey = false;
    if (keybusy) return;
    const KeyGuard guard;
    formats::TPlayerRecord& p = players[currentplayer];

    if (key == vk::Back) {
        p.alive = true;
        p.hitpoints = p.maxhitpoints;
        GameWindow()->diedimg->hide();
    }
    if (p.hitpoints < 1) Die();
    if (!waitingforkey) {
        if (key == 'Q') {
            SavePlayer(currentplayer);
            // Ends the program once this key is handled; the rest still runs.
            if (Form1) Form1->Close();
        }
        if (p.alive) {
            switch (key) {
                case vk::Up: MoveOrAttack(0, -1); break;
                case vk::Down: MoveOrAttack(0, 1); break;
                case vk::Left: MoveOrAttack(-1, 0); break;
                case vk::Right: MoveOrAttack(1, 0); break;
                case 'A':
                    attackmode = true;
                    ShowMessageLine(ColourOf(14), "attack in direction...");
                    break;
                default: break;
            }
        }
        switch (key) {
            case '1': {  // test key: the picture cache window
                if (!cachefrm) cachefrm = new Tcachefrm;
                if (cachefrm->Visible()) {
                    cachefrm->Hide();
                } else {
                    cachefrm->Show();
                }
                GameWindow()->TakeFocusBack();
                break;
            }
            case vk::Insert:  // test key: the world objects again
                ReloadWorldObjects(p);
                EnterMap();
                break;
            case vk::Home:  // test key: to the first screen
                p.currentmap = "main";
                EnterMap();
                DrawPlayer();
                break;
            case vk::Delete:  // test key
                SetVar("charm", "110");
                break;
            case vk::End: {  // test key: a random free square
                ShowMessageLine(QColor(255, 255, 255), "Character Relocated");
                int32_t x, y;
                RandomFreeTile(x, y);
                p.posx = x;
                p.posy = y;
                DrawPlayer();
                p.lastx = p.posx;
                p.lasty = p.posy;
                break;
            }
            default: break;
        }
    }
    UpdateStats();
    SavePlayer(currentplayer);
    // Still guarded: the keys that queued up during the action (the repeats
    // of a held-down arrow) are dropped here instead of piling up.
    platform::ProcessMessages();
}
