#include "quelplay/readingnote.h"

#include <charconv>
#include <optional>
#include <vector>

#include "formats/datafolder.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/files/sharedwrite.h"
#include "quelplay/mailfolder.h"
#include "quelplay/playerstore.h"

namespace {

constexpr size_t kReadingNoteBytes = 4 * 24;

bool ToInt64(const std::string& text, int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Nothing when there is no note or it is none of ours.
std::optional<ReadingNote> ReadReadingNote(int32_t slot) {
    bool toolong = false;
    const std::optional<std::vector<std::string>> lines =
        ReadSharedLines(formats::ReadingNoteFileName(slot), kReadingNoteBytes, toolong);
    if (!lines || toolong || lines->size() != 4) return std::nullopt;
    ReadingNote note;
    if (!ToInt64((*lines)[0], note.done) || !ToInt64((*lines)[1], note.paid_end) ||
        !platform::TryStrToInt((*lines)[2], note.before) ||
        !platform::TryStrToInt((*lines)[3], note.after) || note.done < 0 ||
        note.paid_end < note.done) {
        return std::nullopt;
    }
    return note;
}

}  // namespace

void KeepReadingNote(int32_t slot, const ReadingNote& note) {
    const std::string text =
        Block({std::to_string(note.done), std::to_string(note.paid_end),
               platform::IntToStr(note.before), platform::IntToStr(note.after)});
    platform::ReplaceFile(SharedPath(formats::ReadingNoteFileName(slot)), text.data(), text.size(),
                          true, GetProgramFolder());
}

void RemoveReadingNote(int32_t slot) {
    const std::string path = SharedPath(formats::ReadingNoteFileName(slot));
    if (platform::FileExists(path) && !platform::RemoveSharedFile(path, GetProgramFolder())) {
        throw platform::IoError(platform::IoError::AccessDenied, path);
    }
}

// Finishes what a stopped reading of the slot left, under the lock; returns
// where the messages not yet read begin. A message whose gold the store
// holds was shown and paid: it counts as read. A note outlives its message
// file only when a stop came between the removal of the two; it goes before
// anything is appended to a new file.
int64_t SettleReading(int32_t slot) {
    const std::string path = SharedPath(formats::ReadingNoteFileName(slot));
    if (!platform::FileExists(path)) return 0;
    std::optional<ReadingNote> note = ReadReadingNote(slot);
    const std::optional<std::string> box = MessageFileToRead(slot);
    if (!note || !box || FileLength(*box) < note->paid_end) {
        RemoveReadingNote(slot);
        return 0;
    }
    if (note->paid_end != note->done) {
        if (StoredGold(slot) == note->after) note->done = note->paid_end;
        note->paid_end = note->done;
        note->before = note->after = 0;
        KeepReadingNote(slot, *note);
    }
    return note->done;
}
