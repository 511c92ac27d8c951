#include "platform/sound/midifile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

namespace {

constexpr int kDefaultTempo = 500000;  // microseconds per quarter note
// Lengths and positions are whole milliseconds in an int: a crafted file's
// times stop there instead of overflowing.
constexpr int64_t kLongestUs = int64_t{std::numeric_limits<int32_t>::max()} * 1000;

int64_t ClampedUs(__int128 us) {
    return us > kLongestUs ? kLongestUs : static_cast<int64_t>(us);
}

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool AtEnd() const { return p_ >= end_; }
    size_t Left() const { return static_cast<size_t>(end_ - p_); }
    bool Byte(uint8_t& v) {
        if (p_ >= end_) return false;
        v = *p_++;
        return true;
    }
    bool Peek(uint8_t& v) const {
        if (p_ >= end_) return false;
        v = *p_;
        return true;
    }
    bool Skip(uint32_t n) {
        if (n > Left()) return false;
        p_ += n;
        return true;
    }
    bool Big(int bytes, uint32_t& v) {
        v = 0;
        for (int i = 0; i < bytes; ++i) {
            uint8_t b;
            if (!Byte(b)) return false;
            v = (v << 8) | b;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool Vlq(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(b)) return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    const uint8_t* Here() const { return p_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

struct TimedItem {
    int64_t tick;
    int track;
    int order;
    bool is_tempo;
    uint32_t tempo;
    MidiEvent event;
};

// Reads one track chunk's events. A damaged event ends the track where it is,
// as players commonly do, keeping what came before it.
void ReadTrack(ByteReader in, int track, std::vector<TimedItem>& items, int64_t& end_tick) {
    int64_t tick = 0;
    uint8_t running = 0;
    int order = 0;
    while (!in.AtEnd()) {
        uint32_t delta;
        if (!in.Vlq(delta)) break;
        tick += delta;
        end_tick = std::max(end_tick, tick);
        uint8_t status;
        if (!in.Peek(status)) break;
        if (status & 0x80) {
            in.Byte(status);
        } else if (running) {
            status = running;
        } else {
            break;
        }
        if (status == 0xFF) {
            running = 0;
            uint8_t type;
            uint32_t length;
            if (!in.Byte(type) || !in.Vlq(length) || length > in.Left()) break;
            if (type == 0x2F) break;  // end of track
            if (type == 0x51 && length == 3) {
                const uint8_t* p = in.Here();
                const uint32_t tempo = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
                if (tempo > 0) items.push_back({tick, track, order++, true, tempo, {}});
            }
            in.Skip(length);
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            uint32_t length;
            if (!in.Vlq(length) || !in.Skip(length)) break;
        } else if (status >= 0xF0) {
            break;  // no other system message belongs in a file
        } else {
            running = status;
            const uint8_t kind = status & 0xF0;
            uint8_t d1 = 0, d2 = 0;
            if (!in.Byte(d1)) break;
            if (kind != 0xC0 && kind != 0xD0 && !in.Byte(d2)) break;
            items.push_back(
                {tick,
                 track,
                 order++,
                 false,
                 0,
                 {0, status, static_cast<uint8_t>(d1 & 0x7F), static_cast<uint8_t>(d2 & 0x7F)}});
        }
    }
}

}  // namespace

bool ParseMidi(const std::vector<uint8_t>& bytes, MidiSong& song) {
    ByteReader in(bytes.data(), bytes.size());
    uint32_t id, header_length, format, tracks, division;
    if (!in.Big(4, id) || id != 0x4D546864 /* MThd */ || !in.Big(4, header_length) ||
        header_length < 6 || !in.Big(2, format) || !in.Big(2, tracks) || !in.Big(2, division) ||
        !in.Skip(header_length - 6) || division == 0 || format > 2) {
        return false;
    }
    std::vector<TimedItem> items;
    int64_t end_tick = 0;
    int track = 0;
    while (in.Left() >= 8) {
        uint32_t chunk, length;
        in.Big(4, chunk);
        in.Big(4, length);
        // A length running past the end of the file is cut to the file.
        const uint32_t size = std::min<uint32_t>(length, static_cast<uint32_t>(in.Left()));
        if (chunk == 0x4D54726B /* MTrk */) {
            ReadTrack(ByteReader(in.Here(), size), track++, items, end_tick);
        }
        in.Skip(size);
    }
    if (track == 0) return false;

    std::stable_sort(items.begin(), items.end(), [](const TimedItem& a, const TimedItem& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        return a.track != b.track ? a.track < b.track : a.order < b.order;
    });
    // Ticks to microseconds through the tempo map, or a fixed rate for
    // time-code divisions (frames per second and ticks per frame).
    int64_t base_tick = 0;
    int64_t base_us = 0;
    int64_t tempo = kDefaultTempo;
    const bool smpte = division & 0x8000;
    int64_t ticks_per_second_x100 = 0;
    if (smpte) {
        const int fps = -static_cast<int8_t>(division >> 8);
        const int per_frame = static_cast<int>(division & 0xFF);
        ticks_per_second_x100 = (fps == 29 ? 2997 : fps * 100) * int64_t{per_frame};
        if (ticks_per_second_x100 <= 0) return false;
    }
    // Ticks and tempos come from the file: the products are taken wide.
    auto to_us = [&](int64_t tick) {
        if (smpte) return ClampedUs(__int128{tick} * 100'000'000 / ticks_per_second_x100);
        return ClampedUs(base_us +
                         __int128{tick - base_tick} * tempo / static_cast<int64_t>(division));
    };
    for (const TimedItem& item : items) {
        const int64_t us = to_us(item.tick);
        if (item.is_tempo) {
            base_us = us;
            base_tick = item.tick;
            tempo = item.tempo;
        } else {
            MidiEvent e = item.event;
            e.us = us;
            song.events.push_back(e);
        }
    }
    song.length_us = to_us(end_tick);
    return true;
}

int64_t MidiLengthUs(const std::vector<uint8_t>& bytes) {
    MidiSong song;
    return ParseMidi(bytes, song) ? song.length_us : -1;
}

}  // namespace platform
