#include "platform/media.h"

#include <fluidsynth.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#ifdef QUEL_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include "platform/application.h"
#include "platform/decoders.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace platform {

namespace {

constexpr const char* kDefaultSoundfont = "/usr/share/sounds/sf2/default-GM.sf2";
constexpr int kDefaultTempo = 500000;  // microseconds per quarter note
constexpr int kTickIntervalMs = 20;
// Lengths and positions are whole milliseconds in an int: a crafted file's
// times stop there instead of overflowing.
constexpr int64_t kLongestUs = int64_t{std::numeric_limits<int32_t>::max()} * 1000;

int64_t ClampedUs(__int128 us) {
    return us > kLongestUs ? kLongestUs : static_cast<int64_t>(us);
}

std::atomic<double> clock_speed{1.0};

// --- Standard MIDI files -----------------------------------------------------

// One channel message, at its time from the start of the track.
struct MidiEvent {
    int64_t us;
    uint8_t status, data1, data2;
};

struct Song {
    std::vector<MidiEvent> events;  // in time order
    int64_t length_us = 0;          // time of the last track end
};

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

// Parses a standard MIDI file (format 0, 1 or 2) into timed channel events;
// false when the bytes are not a MIDI file.
bool ParseMidi(const std::vector<uint8_t>& bytes, Song& song) {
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

// --- Quiet libraries -----------------------------------------------------------

void QuietFluidLog(int, const char*, void*) {}

#ifdef QUEL_HAVE_ALSA
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void SilenceLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
            fluid_set_log_function(level, QuietFluidLog, nullptr);
        }
#ifdef QUEL_HAVE_ALSA
        snd_lib_error_set_handler(QuietAlsa);
#endif
    });
}

void SayOnce(const std::string& text) {
    static std::once_flag once;
    std::call_once(once, [&] { std::fprintf(stderr, "%s\n", text.c_str()); });
}

std::string Env(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

}  // namespace

// --- The player ------------------------------------------------------------------

struct MediaPlayer::Impl {
    std::string file_name;

    // The synthesizer, made on the first Open and kept for the player's life.
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;  // null: silent, rendered on the clock
    double sample_rate = 44100;

    QTimer timer;
    QElapsedTimer clock;
    int64_t clock_last_ns = 0;
    double frame_carry = 0;

    // Shared with the audio thread.
    mutable std::mutex mutex;
    Song song;
    bool open = false;
    bool playing = false;
    bool at_end = false;
    bool end_reported = true;  // false while an end waits to be reported
    int64_t frame = 0;         // position in output frames
    size_t next_event = 0;

    ~Impl() {
        if (driver) delete_fluid_audio_driver(driver);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }

    int64_t FrameOf(int64_t us) const {
        return static_cast<int64_t>(static_cast<double>(us) * sample_rate / 1e6);
    }

    void CreateSynth() {
        if (settings) return;
        SilenceLibraries();
        settings = new_fluid_settings();
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        fluid_settings_setint(settings, "audio.realtime-prio", 0);
        fluid_settings_getnum(settings, "synth.sample-rate", &sample_rate);
        synth = new_fluid_synth(settings);
        const std::string font = Env("QUEL_SOUNDFONT", kDefaultSoundfont);
        const bool font_loaded =
            synth && fluid_synth_sfload(synth, font.c_str(), 1) != FLUID_FAILED;

        // An audio driver from the setting's list; without any, the track is
        // rendered silently on the clock so it still ends and loops on time.
        const std::string wanted = Env("QUEL_AUDIO_DRIVER", "pulseaudio,alsa");
        std::string used;
        size_t start = 0;
        while (synth && !driver && start <= wanted.size()) {
            const size_t comma = std::min(wanted.find(',', start), wanted.size());
            const std::string name = wanted.substr(start, comma - start);
            start = comma + 1;
            if (name.empty() || name == "none") continue;
            if (fluid_settings_setstr(settings, "audio.driver", name.c_str()) != FLUID_OK) {
                continue;
            }
            driver = new_fluid_audio_driver2(settings, &Impl::AudioCallback, this);
            if (driver) used = name;
        }
        SayOnce("Music: " +
                (font_loaded ? "soundfont " + font : "no soundfont at " + font + " (silent)") +
                (driver ? ", playing through " + used : ", no sound device: playing silently"));
    }

    void Dispatch(const MidiEvent& e) {
        // Without a sound device nothing is rendered, so nothing is played.
        if (!synth || !driver) return;
        const int channel = e.status & 0x0F;
        switch (e.status & 0xF0) {
            case 0x80: fluid_synth_noteoff(synth, channel, e.data1); break;
            case 0x90:
                if (e.data2 == 0) {
                    fluid_synth_noteoff(synth, channel, e.data1);
                } else {
                    fluid_synth_noteon(synth, channel, e.data1, e.data2);
                }
                break;
            case 0xA0: fluid_synth_key_pressure(synth, channel, e.data1, e.data2); break;
            case 0xB0: fluid_synth_cc(synth, channel, e.data1, e.data2); break;
            case 0xC0: fluid_synth_program_change(synth, channel, e.data1); break;
            case 0xD0: fluid_synth_channel_pressure(synth, channel, e.data1); break;
            case 0xE0: fluid_synth_pitch_bend(synth, channel, e.data1 | (e.data2 << 7)); break;
            default: break;
        }
    }

    // Renders frames of audio, sending each event at its frame; render(offset,
    // count) writes count frames of the synth's output at offset. Caller holds
    // the mutex.
    template <typename RenderFn>
    void Render(int frames, RenderFn render) {
        int done = 0;
        while (done < frames) {
            int64_t chunk = frames - done;
            if (playing) {
                const int64_t end = FrameOf(song.length_us);
                while (next_event < song.events.size() &&
                       FrameOf(song.events[next_event].us) <= frame) {
                    Dispatch(song.events[next_event++]);
                }
                if (frame >= end) {
                    frame = end;
                    playing = false;
                    at_end = true;
                    end_reported = false;
                } else {
                    int64_t until = end;
                    if (next_event < song.events.size()) {
                        until = std::min(until, FrameOf(song.events[next_event].us));
                    }
                    chunk = std::min(chunk, until - frame);
                }
            }
            render(done, static_cast<int>(chunk));
            if (playing) frame += chunk;
            done += static_cast<int>(chunk);
        }
    }

    static int AudioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
        auto* self = static_cast<Impl*>(data);
        constexpr int kMaxBuffers = 16;
        if (nout < 2 || nout > kMaxBuffers || nfx > kMaxBuffers) return FLUID_FAILED;
        std::lock_guard lock(self->mutex);
        self->Render(len, [&](int offset, int count) {
            float* o[kMaxBuffers];
            for (int i = 0; i < nout; ++i) o[i] = out[i] + offset;
            if (nfx == 0) {
                // No effect buffers: reverb and chorus are mixed into the output.
                float* f[4] = {o[0], o[1], o[0], o[1]};
                fluid_synth_process(self->synth, count, 4, f, nout, o);
            } else {
                float* f[kMaxBuffers];
                for (int i = 0; i < nfx; ++i) f[i] = fx[i] + offset;
                fluid_synth_process(self->synth, count, nfx, f, nout, o);
            }
        });
        return FLUID_OK;
    }

    // Silent path: nobody hears the track, so only its clock advances (the
    // events pass by unplayed). Caller holds the mutex.
    void RenderSilently(int64_t frames) {
        constexpr int kBlock = 1 << 20;
        while (frames > 0) {
            const int n = static_cast<int>(std::min<int64_t>(frames, kBlock));
            Render(n, [](int, int) {});
            frames -= n;
        }
    }

    void Silence() {
        if (synth) fluid_synth_all_notes_off(synth, -1);
    }
};

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {
    impl_->timer.setInterval(kTickIntervalMs);
    connect(&impl_->timer, &QTimer::timeout, this, &MediaPlayer::Tick);
}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::SetClockSpeedForTests(double factor) {
    clock_speed = factor > 0 ? factor : 1.0;
}

void MediaPlayer::SetFileName(std::string name) {
    impl_->file_name = std::move(name);
}

const std::string& MediaPlayer::FileName() const {
    return impl_->file_name;
}

void MediaPlayer::Open() {
    Close();
    // Track names written on Windows use backslashes and any letter case.
    const std::optional<std::string> found = ResolveExisting(impl_->file_name);
    if (impl_->file_name.empty() || !found || !FileExists(*found)) {
        throw DeviceError("The music file \"" + impl_->file_name +
                          "\" was not found. Make sure the path and file name are correct.");
    }
    // Read without waiting on a pipe, and bounded: the folder is shared.
    constexpr size_t kMaxMusicFileBytes = size_t(64) << 20;
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(*found, kMaxMusicFileBytes);
    } catch (const IoError&) {
        throw DeviceError("The music file \"" + impl_->file_name + "\" cannot be read.");
    }
    Song song;
    if (!ParseMidi(bytes, song)) {
        throw DeviceError("The music file \"" + impl_->file_name + "\" is not a MIDI file.");
    }
    impl_->CreateSynth();
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->synth) fluid_synth_system_reset(impl_->synth);
        impl_->song = std::move(song);
        impl_->open = true;
        impl_->playing = false;
        impl_->at_end = false;
        impl_->end_reported = true;
        impl_->frame = 0;
        impl_->next_event = 0;
    }
    impl_->timer.start();
}

void MediaPlayer::Play() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->open) throw DeviceError("No music file is open.");
    if (impl_->playing) return;
    impl_->playing = true;
    impl_->clock.start();
    impl_->clock_last_ns = 0;
    impl_->frame_carry = 0;
}

void MediaPlayer::Stop() {
    std::lock_guard lock(impl_->mutex);
    impl_->playing = false;
    impl_->Silence();
}

void MediaPlayer::Close() {
    impl_->timer.stop();
    std::lock_guard lock(impl_->mutex);
    impl_->Silence();
    impl_->open = false;
    impl_->playing = false;
    impl_->at_end = false;
    impl_->end_reported = true;
    impl_->song = Song();
    impl_->frame = 0;
    impl_->next_event = 0;
}

void MediaPlayer::Rewind() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->open) return;
    // Controllers and programs are set again by the track from its start.
    if (impl_->synth) fluid_synth_system_reset(impl_->synth);
    impl_->frame = 0;
    impl_->next_event = 0;
    impl_->at_end = false;
    impl_->end_reported = true;
}

int MediaPlayer::Length() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->open ? static_cast<int>(impl_->song.length_us / 1000) : 0;
}

int MediaPlayer::Position() const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->open) return 0;
    const int length = static_cast<int>(impl_->song.length_us / 1000);
    if (impl_->at_end) return length;
    const auto ms =
        static_cast<int64_t>(static_cast<double>(impl_->frame) * 1000.0 / impl_->sample_rate);
    return static_cast<int>(std::min<int64_t>(ms, length));
}

bool MediaPlayer::IsOpen() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->open;
}

bool MediaPlayer::IsPlaying() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->playing;
}

bool MediaPlayer::IsSilent() const {
    return impl_->driver == nullptr;
}

void MediaPlayer::RenderForTests(int ms) {
    if (impl_->driver) return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->RenderSilently(impl_->FrameOf(int64_t{ms} * 1000));
    }
    ReportEnd();
}

void MediaPlayer::Tick() {
    if (!impl_->driver) {
        std::lock_guard lock(impl_->mutex);
        if (impl_->playing) {
            // Render what real time (sped up in tests) has played since the
            // last tick; a long stall is not caught up beyond one second.
            const int64_t now = impl_->clock.nsecsElapsed();
            const double seconds =
                static_cast<double>(now - impl_->clock_last_ns) / 1e9 * clock_speed.load();
            impl_->clock_last_ns = now;
            double frames = seconds * impl_->sample_rate + impl_->frame_carry;
            frames = std::min(frames, impl_->sample_rate * std::max(1.0, clock_speed.load()));
            const auto whole = static_cast<int64_t>(frames);
            impl_->frame_carry = frames - static_cast<double>(whole);
            impl_->RenderSilently(whole);
        }
    }
    ReportEnd();
}

void MediaPlayer::ReportEnd() {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->end_reported) return;
        impl_->end_reported = true;
    }
    // The handler runs from the player's timer: an event handler like any other.
    if (OnNotify) Guarded(OnNotify);
}

}  // namespace platform

namespace platform::decoders {

int64_t MidiLengthUs(const std::vector<uint8_t>& bytes) {
    Song song;
    return ParseMidi(bytes, song) ? song.length_us : -1;
}

}  // namespace platform::decoders
