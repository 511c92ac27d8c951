// The note of a reading of a slot's message file (DATA\<slot>.READ): where
// the messages read and closed end, and the gold of a message being paid.
#pragma once

#include <cstdint>

// Where a reading of a slot's message file stands: the messages before done
// were read and closed; while a message's gold is being given, paid_end is
// where that message ends and the reader's gold goes from before to after.
struct ReadingNote {
    int64_t done = 0;
    int64_t paid_end = 0;
    int32_t before = 0;
    int32_t after = 0;
};

// Writes the note in one step, flushed to disk.
void KeepReadingNote(int32_t slot, const ReadingNote& note);

// Removes the note, if any. Throws platform::IoError when it stays.
void RemoveReadingNote(int32_t slot);

// Finishes what a stopped reading of the slot left, under the lock; returns
// where the messages not yet read begin.
int64_t SettleReading(int32_t slot);
