/*
 * Keeps a letter on disk while its gold leaves the store, so that a sending cut short can be
 * finished or dropped later. The file holds five numbers and then the letter's lines, and the same
 * layout is written and read here. Settling takes the store lock, compares the sender's stored
 * gold with the kept amounts, appends the letter to the receiver's message file if the gold has
 * left, and removes the kept file last.
 */
#include "quelplay/pendingletter.h"

#include <charconv>

#include "formats/datafolder.h"
#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/faultinjection.h"
#include "platform/files/files.h"
#include "platform/files/sharedwrite.h"
#include "platform/files/wholeappend.h"
#include "quelplay/mailfile.h"
#include "quelplay/mailfolder.h"
#include "quelplay/playerstore.h"
#include "quelplay/readingnote.h"

namespace {

constexpr size_t kPendingHead = 5;

std::string PendingLetterPath() {
    return SharedPath(formats::kPendingLetterFile);
}

// The five numbers in front of a kept letter's lines.
constexpr size_t kPendingHeadBytes = kPendingHead * 24;

// The store file tells how far the sending got. With before 500 and after 400, a stored 400 means
// the gold has left and the letter is owed; a stored 500 means it never left, so the letter is
// dropped.
bool GoldLeftTheStore(const PendingLetter& letter) {
    if (letter.before == letter.after) return true;  // no gold: deliver
    return StoredGold(letter.sender) == letter.after;
}

}  // namespace

void KeepPendingLetter(const PendingLetter& letter) {
    // ReadPendingLetter takes these by position, so the order and kPendingHead must change
    // together with it.
    std::vector<std::string> lines = {
        platform::IntToStr(letter.slot), platform::IntToStr(letter.sender),
        platform::IntToStr(letter.before), platform::IntToStr(letter.after),
        std::to_string(letter.length)};
    lines.insert(lines.end(), letter.lines.begin(), letter.lines.end());
    const std::string text = Block(lines);
    // On the disk before the store says the gold has left.
    platform::ReplaceFile(PendingLetterPath(), text.data(), text.size(), true, GetProgramFolder());
}

std::optional<PendingLetter> ReadPendingLetter() {
    bool toolong = false;
    // The head's share of the limit is 5 * 24 = 120 bytes: a signed 64-bit number takes at most 20
    // characters, plus CR LF.
    const std::optional<std::vector<std::string>> read =
        ReadSharedLines(formats::kPendingLetterFile, kPendingHeadBytes + kMaxMessageBytes, toolong);
    if (!read) return std::nullopt;
    if (toolong) {
        const std::string path = PendingLetterPath();
        platform::RemoveSharedFile(path, GetProgramFolder());
        throw platform::IoError(platform::IoError::Other, path,
                                "The kept letter " + path +
                                    " is longer than any letter a player writes; it was removed");
    }
    const std::vector<std::string>& lines = *read;
    if (lines.size() < kPendingHead) return std::nullopt;
    PendingLetter letter;
    int32_t* fields[kPendingHead - 1] = {&letter.slot, &letter.sender, &letter.before,
                                         &letter.after};
    for (size_t i = 0; i < kPendingHead - 1; ++i) {
        if (!platform::TryStrToInt(lines[i], *fields[i])) return std::nullopt;
    }
    const std::string& length = lines[kPendingHead - 1];
    const auto [end, error] =
        std::from_chars(length.data(), length.data() + length.size(), letter.length);
    // from_chars stops at the first character that is no digit without reporting an error, so the
    // end is checked too: "120x" is refused.
    if (error != std::errc() || end != length.data() + length.size()) return std::nullopt;
    if (!formats::TPlayerTable::InRange(letter.slot) ||
        !formats::TPlayerTable::InRange(letter.sender) || letter.length < 0) {
        return std::nullopt;
    }
    letter.lines.assign(lines.begin() + kPendingHead, lines.end());
    return letter;
}

// A missing or unreadable kept letter comes back as nothing, which equals no letter, so the answer
// is then false.
bool StillPending(const PendingLetter& letter) {
    return ReadPendingLetter() == letter;
}

void RemovePendingLetter() {
    const std::string path = PendingLetterPath();
    if (platform::FileExists(path) && !platform::RemoveSharedFile(path, GetProgramFolder())) {
        throw platform::IoError(platform::IoError::AccessDenied, path);
    }
}

void SettlePendingLetter() {
    // Looked for before the lock is taken: nearly always there is none.
    if (!platform::FileExists(PendingLetterPath())) return;
    const PlayerStoreLock lock;
    const std::string path = PendingLetterPath();
    // Looked for again under the lock, since another copy of the game may have settled it during
    // the wait.
    if (!platform::FileExists(path)) return;
    const std::optional<PendingLetter> letter = ReadPendingLetter();
    if (letter && GoldLeftTheStore(*letter)) {
        SettleReading(letter->slot);
        // Whatever a stopped append left past the old end goes first, so the
        // letter is in the file exactly once.
        platform::AppendWhole(MessageFilePath(letter->slot), Block(letter->lines), letter->length,
                              GetProgramFolder());
        platform::FaultPoint("mail.delivered");
    }
    // Comes last, so a stop before it leaves the letter to be settled again: with a kept length of
    // 300, the repeated append starts from 300 once more. A letter that is unreadable or whose
    // gold never left is removed here undelivered.
    RemovePendingLetter();
}
