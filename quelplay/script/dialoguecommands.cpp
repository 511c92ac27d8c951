/*
 * Routines of the command table that put text, questions, menus and windows before the player.
 * Those that wait change some shared state, a flag or a window, and then sit in WaitUntil until an
 * event changes it back; an AtExit guard restores that state even when the wait throws. CHOICE,
 * ITEM and ENDCHOICE work as one sequence in that order, held together by choiceopen and two
 * parallel lists, and the chosen entry goes back to the interpreter as a script line. An error
 * raised here passes up to whoever ran the line.
 */
#include "quelplay/script/dialoguecommands.h"

#include <optional>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/sound/media.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelplay/choicelist.h"
#include "quelplay/game/daychange.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/messagelog.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/news.h"
#include "quelplay/playerstore.h"
#include "quelplay/rankings.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/script/variables.h"
#include "quelplay/title.h"

namespace {

// Runs body when the scope ends, however it ends (a wait ended by the
// program closing throws out of it).
template <typename Body>
class AtExit {
public:
    explicit AtExit(Body body) : body_(body) {}
    // Body may run while an exception is unwinding, and a destructor is noexcept by default, so a
    // body that throws would end the program.
    ~AtExit() { body_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    Body body_;
};

void Talk(const std::string& text, const QColor& background, int left, int top) {
    platform::Label* label = GameWindow()->talklabel;
    label->SetCaption(text);
    label->SetColor(background);
    label->move(left, top);
    label->SetAutoSize(true);
    label->show();
    label->raise();
    // Set up before the wait begins, so a throw out of WaitUntil still hides the label and clears
    // the flag.
    AtExit done([label] {
        waitingforkey = false;
        label->hide();
    });
    waitingforkey = true;
    platform::WaitUntil([] { return !waitingforkey; });
}

}  // namespace

void TALK(const std::string& text, const std::string&, const std::string&, const std::string&) {
    const formats::TPlayerRecord& p = players[currentplayer];
    // Positions count in steps of 30 pixels; the text goes one step above the player and 5 pixels
    // more. At posx 4, posy 3 that is left 120, top 55.
    Talk(text, QColor(128, 0, 0), p.posx * 30, (p.posy - 1) * 30 - 5);
}

void ITALK(const std::string& text, const std::string&, const std::string&, const std::string&) {
    const formats::TPlayerRecord& p = players[currentplayer];
    // Uses lastx and lasty with no offset: 4 and 3 give left 120, top 90.
    Talk(text, QColor(0, 0, 255), p.lastx * 30, p.lasty * 30);
}

void PAUSE(const std::string&, const std::string&, const std::string&, const std::string&) {
    AtExit done([] { waitingforkey = false; });
    waitingforkey = true;
    platform::WaitUntil([] { return !waitingforkey; });
}

void PROMPT(const std::string& question, const std::string& defaulttext,
            const std::string& variable, const std::string&) {
    // Cleared first, so a cancelled box, which also leaves the variable untouched, or an error in
    // SetVar leaves it false for the script to test.
    successfulprompt = false;
    std::string answer = defaulttext;
    if (!platform::InputQuery("You take out your pen", question, answer)) return;
    SetVar(variable, answer);
    successfulprompt = true;
}

void MSG(const std::string& text, const std::string& colour, const std::string&,
         const std::string&) {
    // Text that is not a number raises here, before any line is shown.
    const int32_t number = platform::StrToInt(colour);
    ShowMessageLine(ColourOf(number), text);
}

void CHOICE(const std::string& title, const std::string&, const std::string&, const std::string&) {
    if (choiceopen) {
        platform::ShowMessage("One CHOICE command per CHOICE Block");
        return;
    }
    // Emptied here and not when the menu closes, because ENDCHOICE still reads both lists after
    // closing it.
    choicefrm->choicebox->Clear();
    choicefrm->cmdbox->Clear();
    choicefrm->choicetitle->SetCaption(title);
    choiceopen = true;
}

void ITEM(const std::string& text, const std::string& line, const std::string&,
          const std::string&) {
    if (!choiceopen) {
        platform::ShowMessage(
            "ITEM command must follow a choice command and be before a ENDCHOICE command");
        return;
    }
    // Both lists grow together, so one index serves both: the third ITEM is entry 2 in each.
    // Tokenize has already replaced the variables in line, so the command keeps the values they
    // had when ITEM ran, not when the entry is chosen.
    choicefrm->choicebox->Add(text);
    choicefrm->cmdbox->Add(line);
}

void ENDCHOICE(const std::string&, const std::string&, const std::string&, const std::string&) {
    if (!choiceopen) {
        platform::ShowMessage("ENDCHOICE command, but no CHOICE or ITEM Command");
        return;
    }
    Tgamefrm* game = GameWindow();
    choicefrm->Show();
    choicefrm->choicebox->SetItemIndex(choicefrm->choicebox->Count() > 0 ? 0 : -1);
    choicefrm->choicebox->setFocus();
    // Besides keeping input from the game while the list is up, the disabled window is the signal:
    // the wait below ends once it is enabled again.
    game->SetEnabled(false);
    {
        // However the wait ends (Enter in the list, the list hidden some other
        // way, the program closing), the list goes and the game window comes
        // back.
        AtExit done([game] {
            choicefrm->Hide();
            game->SetEnabled(true);
            choiceopen = false;
        });
        platform::WaitUntil([game] { return game->Enabled() || !choicefrm->Visible(); });
    }
    // By now the guard has cleared choiceopen, so the chosen line may itself start a new CHOICE.
    const int index = choicefrm->choicebox->ItemIndex();
    // No entry selected (an empty list) raises the list's index error.
    RunScriptLine(choicefrm->cmdbox->Item(index));
}

void NEWS(const std::string&, const std::string&, const std::string&, const std::string&) {
    bool yesterday;
    // The second question comes only after a no to the first; two refusals open nothing.
    if (platform::AskYesNo("Do you want to see today's news?", "Question")) {
        yesterday = false;
    } else if (platform::AskYesNo("Do you want to see yesterdays's news?", "Question")) {
        yesterday = true;
    } else {
        return;
    }
    newsfrm->Show();
    ShowNews(yesterday);
}

void WRITENEWS(const std::string& text, const std::string&, const std::string&,
               const std::string&) {
    WriteNews(text);
}

void SHOWRANKINGS(const std::string&, const std::string&, const std::string&, const std::string&) {
    PlayerRankings->Show();
    AtExit done([] { PlayerRankings->Hide(); });
    platform::WaitUntil([] { return !PlayerRankings->Visible(); });
}

void POSTMSG(const std::string&, const std::string&, const std::string&, const std::string&) {
    // Returns without waiting, unlike SHOWRANKINGS, so the script's next line runs with the game
    // window still disabled.
    GameWindow()->SetEnabled(false);
    postmsgfrm->Show();
}

void READMSG(const std::string&, const std::string&, const std::string&, const std::string&) {
    GameWindow()->SetEnabled(false);
    ReadMail(currentplayer);
}

void MUSIC(const std::string& name, const std::string& extension, const std::string&,
           const std::string&) {
    // The extension is given without its dot: TOWN alone becomes TOWN.MID, TOWN with WAV becomes
    // TOWN.WAV.
    const std::string suffix = extension.empty() ? std::string(".MID") : "." + extension;
    const std::string relative = "MUSIC\\" + name + suffix;
    const std::string path = GetProgramFolder() + "\\" + relative;
    platform::MediaPlayer* music = Form1->music;
    // Asking for the tune already loaded, in whatever letter case, leaves it playing instead of
    // starting it over.
    if (platform::UpperCase(path) == platform::UpperCase(music->FileName())) return;
    music->SetFileName(path);
    // A name that leads out of the game folder is a missing file.
    if (!GameFilePath(relative)) {
        throw platform::DeviceError("The music file \"" + platform::ShownPath(path) +
                                    "\" was not found. Make sure the path and file name are "
                                    "correct.");
    }
    music->Open();
    music->Play();
}
