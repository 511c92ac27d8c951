#include "platform/sound/media.h"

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

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/sound/midifile.h"
#include "platform/windows/application.h"

namespace platform {

namespace {

constexpr const char* kDefaultSoundfont = "/usr/share/sounds/sf2/default-GM.sf2";

constexpr int kTickIntervalMs = 20;

std::atomic<double> clock_speed{1.0};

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
    MidiSong song;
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
        // A track uses a handful of the soundfont's instruments: their samples
        // are loaded when a channel selects them, not the whole font at start.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        // 64 voices at once, not FluidSynth's 256: each voice keeps its own
        // buffers whether it sounds or not, and a background tune rarely
        // holds more notes; past it the oldest note is let go.
        fluid_settings_setint(settings, "synth.polyphony", 64);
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

void MediaPlayer::SetClockSpeed(double factor) {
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
        throw DeviceError("The music file \"" + ShownPath(impl_->file_name) +
                          "\" was not found. Make sure the path and file name are correct.");
    }
    // Read without waiting on a pipe, and bounded: the folder is shared.
    constexpr size_t kMaxMusicFileBytes = size_t(64) << 20;
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(*found, kMaxMusicFileBytes);
    } catch (const IoError&) {
        throw DeviceError("The music file \"" + ShownPath(impl_->file_name) + "\" cannot be read.");
    }
    MidiSong song;
    if (!ParseMidi(bytes, song)) {
        throw DeviceError("The music file \"" + ShownPath(impl_->file_name) +
                          "\" is not a MIDI file.");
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
    impl_->song = MidiSong();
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

void MediaPlayer::Render(int ms) {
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
