#include "quelplay/mailreader.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/fonts.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/mailfile.h"
#include "quelplay/playerstore.h"

Treadmailfrm* readmailfrm = nullptr;
bool mailclosed = false;
bool inmessage = false;

namespace {

const QColor kYellow(255, 255, 0);
const QColor kBlack(0, 0, 0);

platform::CheckBox* Offer(QWidget* parent, const char* caption, int left) {
    auto* box = new platform::CheckBox(parent, caption, left, 352, 217, 17);
    box->setFont(platform::WindowsFont("Lucida Calligraphy", 16));
    platform::SetFontColor(*box, kYellow);
    box->hide();
    return box;
}

// The line at index, or nothing past the end of the file.
const std::string* LineAt(const std::vector<std::string>& lines, size_t index) {
    return index < lines.size() ? &lines[index] : nullptr;
}

// The numbers of a message's data part, read at their fixed distances after
// "[DATA]". Nothing when one is missing or does not convert, when the sender
// is no slot of the store, or when the message's "[END]" does not follow its
// last number: such a message is damaged. A letter cut off by a full disk or
// a stopped sender may be followed by a whole copy of itself; only the whole
// one carries anything.
struct MessageData {
    int32_t sender;
    bool proposal;
    bool alliance;
    int32_t gold;
    std::string goldtext;
};

std::optional<MessageData> ReadData(const std::vector<std::string>& lines, size_t data) {
    const std::string* sender = LineAt(lines, data + 2);
    const std::string* gold = LineAt(lines, data + 8);
    const std::string* item = LineAt(lines, data + 10);
    const std::string* end = LineAt(lines, data + 11);
    MessageData d{};
    int32_t unused = 0;
    if (!sender || !gold || !item || !end || *end != "[END]" ||
        !platform::TryStrToInt(*sender, d.sender) || !platform::TryStrToInt(*gold, d.gold) ||
        !platform::TryStrToInt(*item, unused) || !formats::TPlayerTable::InRange(d.sender)) {
        return std::nullopt;
    }
    d.proposal = *LineAt(lines, data + 4) == "TRUE";
    d.alliance = *LineAt(lines, data + 6) == "TRUE";
    d.goldtext = *gold;
    return d;
}

// True when the letter comes from the player it names, as the store holds
// him now: this copy's view of the other players may be older than the
// letter.
bool FromItsSender(int32_t p, const std::string& fromline, int32_t sender) {
    if (SentBy(fromline, sender)) return true;
    return SavePlayer(p) && SentBy(fromline, sender);
}

// One message is on screen until "Close" is pressed or the window is closed;
// a window closed by its close box comes back for the next message.
void WaitForClose() {
    mailclosed = false;
    readmailfrm->Show();
    platform::WaitUntil([] { return mailclosed || !readmailfrm->Visible(); });
}

// The reader's decision on the message on screen, for both players at once.
void ApplyDecision(int32_t p, int32_t sender, const std::string& fromline) {
    const bool ally = readmailfrm->alliance->Checked();
    const bool marry = readmailfrm->propose->Checked();
    if (!ally && !marry) return;
    SavePlayerWith(p, [&] {
        // The sender's slot may have changed hands since the letter was read.
        if (!SentBy(fromline, sender)) return;
        if (ally) {
            players[p].ally = static_cast<uint8_t>(sender);
            players[sender].ally = static_cast<uint8_t>(p);
        }
        if (marry) {
            players[p].marriedto = static_cast<uint16_t>(sender);
            players[sender].marriedto = static_cast<uint16_t>(p);
        }
    });
}

// Shows one message of the reading; false when the reading must stop there
// because the gold it gives could not be saved (it stays for the next
// reading).
bool ShowOne(MailReading& reading, int32_t p, const MessageInFile& message) {
    Treadmailfrm* w = readmailfrm;
    if (message.toolong) {
        platform::ShowMessage("The message file " + reading.Path() +
                              " holds a message longer than any a player writes; it was passed "
                              "over.");
        reading.Done();
        return true;
    }
    // The line after the message is looked at, never worked through.
    std::vector<std::string> lines = message.lines;
    if (message.next) lines.push_back(*message.next);
    w->tempbox->SetLines(message.lines);
    mailclosed = false;
    int32_t sender = 0;    // read at this message's own "[DATA]" line, else 0
    std::string fromline;  // this message's "FROM:" line
    bool paid = true;
    // A letter's lines go to the window together, laid out once, before
    // anything else shows or waits.
    std::vector<std::string> pending;
    const auto show = [&] {
        w->body->AddLines(pending);
        pending.clear();
    };
    for (size_t i = 0; i < message.lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string* next = LineAt(lines, i + 1);
        if (inmessage && next && *next != "[DATA]" && *next != "PLAYERINDEX") {
            pending.push_back(UnescapeLetterLine(*next));
        }
        if (line == "[START]" || line == "[DATA]" || line == "[END]") show();
        if (line == "[START]") {
            w->body->Clear();
            inmessage = true;
            fromline = next ? *next : std::string();
            w->from->SetCaption(fromline);
            sender = 0;
        }
        if (inmessage && line == "[DATA]") {
            inmessage = false;
            const std::optional<MessageData> d = ReadData(message.lines, i);
            if (!d) {
                sender = 0;
                platform::ShowMessage("This message is damaged, so nothing it carries is given.");
            } else if (!FromItsSender(p, fromline, d->sender)) {
                // A letter may name any slot: only the player it names may
                // have sent what it carries.
                sender = 0;
                platform::ShowMessage(kUnknownSenderText);
            } else {
                sender = d->sender;
                if (d->proposal) {
                    w->propose->SetChecked(false);
                    w->propose->show();
                }
                if (d->alliance) {
                    w->alliance->show();
                    w->alliance->SetChecked(false);
                }
                if (d->gold > 0) {
                    paid = reading.Pay(d->gold);
                    if (paid)
                        platform::ShowMessage("You have been given " + d->goldtext + " gold.");
                }
            }
        }
        if (line == "[END]") {
            inmessage = false;
            try {
                WaitForClose();
            } catch (const platform::ProgramClosingException&) {
                // The program closing ends the wait as "Close" would.
                if (paid) reading.Done();
                throw;
            }
            if (sender != 0) ApplyDecision(p, sender, fromline);
            sender = 0;
        }
    }
    // A last message cut off before its "[END]" has nothing to wait for: the
    // window closes, and a file holding no whole message opens it only for a
    // moment.
    show();
    inmessage = false;
    if (paid) reading.Done();
    return paid;
}

}  // namespace

Treadmailfrm::Treadmailfrm()
    : Form("Read Mail", 688, 382, platform::BorderStyle::Dialog, kBlack,
           platform::WindowPosition::CenterMainForm) {
    const QFont calligraphy = platform::WindowsFont("Lucida Calligraphy", 16);
    from = new platform::Label(this, "", 16, 16);
    from->SetAutoSize(true);
    from->SetTransparent(true);
    from->setFont(calligraphy);
    platform::SetFontColor(*from, kYellow);

    body = new platform::Memo(this, 16, 48, 657, 289);
    body->SetBorder(false);
    body->SetReadOnly(true);
    body->setFont(calligraphy);
    platform::SetBackgroundColor(*body, kBlack);
    platform::SetFontColor(*body, kYellow);

    propose = Offer(this, "Accept Proposal", 24);
    alliance = Offer(this, "Accept Alliance", 248);

    Button1 = new platform::Button(this, "Close", 600, 344, 75, 25);
    Button1->setFont(calligraphy);
    Button1->OnClick = [this] { Button1Click(); };

    tempbox = new platform::Memo(this, 456, 24, 185, 89);
    tempbox->hide();
}

void Treadmailfrm::Button1Click() {
    mailclosed = true;
}

void ReadMail(int32_t p) {
    Tgamefrm* game = GameWindow();
    bool taken = false;
    // In every outcome (the end, an error, the program closing) the window
    // goes, the game window comes back and the flag tells whether a file
    // still waits.
    auto finish = [&] {
        inmessage = false;
        readmailfrm->Hide();
        game->SetEnabled(true);
        if (taken) SavePlayerWith(p, [p] { players[p].messages = MessagesWaiting(p) ? 1 : 0; });
    };
    try {
        // This player's own saves write his flag from memory, so a letter sent
        // while he played may wait with the flag clear: the file decides.
        if (players[p].messages == 0 && !MessagesWaiting(p)) {
            platform::ShowMessage("No messages for " + players[p].name.Get());
            game->SetEnabled(true);
            return;
        }
        MailReading reading(p);
        taken = true;
        if (!reading.Waiting()) {
            platform::ShowMessage("No messages for " + players[p].name.Get());
        } else {
            // One message at a time: each leaves the file only once it was
            // shown, its gold saved and "Close" pressed, so a stop at any
            // point loses none and pays none twice.
            readmailfrm->Show();
            while (const std::optional<MessageInFile> message = reading.Next()) {
                if (!ShowOne(reading, p, *message)) break;
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
