// The music player, always on its silent clock here (tests run without a
// sound device): track lengths from the tempo map, positions, the
// end-of-track report, looping as the title window does it, and refusals.
#include "platform/sound/media.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/windows/dialogs.h"

namespace {

using platform::MediaPlayer;
using quel::test::TempDir;
using Bytes = std::vector<char>;

// --- Writing MIDI files -----------------------------------------------------------

void Big(Bytes& b, uint32_t v, int bytes) {
    // The highest byte goes out first, as MIDI files want it: 500000 in three bytes becomes 07 A1
    // 20. Bits above the given size are dropped.
    for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Writes a MIDI variable-length number: seven bits to a byte, highest group first, the top bit set
// on every byte but the last. The groups come off the low end, so they are collected first and
// written backwards: 192 gives groups 0x40 and 0x01 and is written as 81 40. Four groups hold 28
// bits, so 0x0FFFFFFF is the largest value that is written whole.
void Vlq(Bytes& b, uint32_t v) {
    uint8_t groups[4];
    int n = 0;
    // The body runs before the test so that a zero still gives one byte, 00.
    do {
        groups[n++] = v & 0x7F;
        v >>= 7;
    } while (v && n < 4);
    while (n-- > 0) b.push_back(static_cast<char>(groups[n] | (n ? 0x80 : 0)));
}

// A track body built event by event; End() appends the end-of-track event.
struct Track {
    Bytes data;
    // The tempo is in microseconds per quarter note and has three bytes, so 0xFFFFFF, about 16.8
    // seconds, is the slowest it can hold.
    Track& Tempo(uint32_t delta, uint32_t us_per_quarter) {
        Vlq(data, delta);
        data.insert(data.end(), {'\xFF', 0x51, 0x03});
        Big(data, us_per_quarter, 3);
        return *this;
    }
    // The bytes follow the delta just as given. A case can so leave out the status byte or use an
    // undefined one, and has to supply the length byte of a sysex itself.
    Track& Event(uint32_t delta, std::initializer_list<int> bytes) {
        Vlq(data, delta);
        for (int v : bytes) data.push_back(static_cast<char>(v));
        return *this;
    }
    Track& End(uint32_t delta) { return Event(delta, {0xFF, 0x2F, 0x00}); }
};

// The track count and chunk lengths are taken from what is passed, so a case that needs a false
// one changes the bytes afterwards. A division with its top bit set means time code: in 0xE728 the
// high byte is -25, for 25 frames a second, and the low byte is 40 ticks a frame.
Bytes MidiFile(int format, int division, const std::vector<Track>& tracks) {
    Bytes b = {'M', 'T', 'h', 'd'};
    Big(b, 6, 4);
    Big(b, static_cast<uint32_t>(format), 2);
    Big(b, static_cast<uint32_t>(tracks.size()), 2);
    Big(b, static_cast<uint32_t>(division), 2);
    for (const Track& t : tracks) {
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        Big(b, static_cast<uint32_t>(t.data.size()), 4);
        b.insert(b.end(), t.data.begin(), t.data.end());
    }
    return b;
}

// Format 0, division 96, tempo 500000: four quarter notes, 192 ticks, 1000 ms.
Bytes OneSecondSong() {
    Track t;
    t.Tempo(0, 500000).Event(0, {0xC0, 0});
    // Each note lasts 48 ticks, half of the 96 in a quarter, so 250 ms at this tempo; four make
    // 1000 ms. The controller events between them have a delta of 0 and add no time.
    for (int i = 0; i < 4; ++i) {
        t.Event(i == 0 ? 0 : 0, {0x90, 60 + i, 100}).Event(48, {0x80, 60 + i, 0});
        if (i < 3) t.Event(0, {0xB0, 7, 100});
    }
    // the notes take 4 x 48 = 192 ticks
    t.End(0);
    return MidiFile(0, 96, {t});
}

struct LengthCase {
    const char* name;
    std::function<Bytes()> make;
    int length_ms;
    // Lets a failing test print the case by its name.
    friend std::ostream& operator<<(std::ostream& out, const LengthCase& c) {
        return out << c.name;
    }
};

// OpeningAnotherTrackReplacesTheOldOne takes entry 4 by its index and needs its 2000 ms, so new
// cases belong after that one.
const LengthCase kLengthCases[] = {
    {"FourQuarters", OneSecondSong, 1000},
    {"DefaultTempo",
     [] {
         // With no tempo event the MIDI default of 500000 microseconds a quarter holds, so 96
         // ticks last 500 ms.
         return MidiFile(0, 96, {Track().Event(0, {0x90, 60, 90}).Event(96, {0x80, 60, 0}).End(0)});
     },
     500},
    {"TempoChangeHalfway",
     [] {
         Track t;
         // The first 96 ticks run at the old tempo for 500 ms and the next 96 at the new one for
         // 250 ms. Using either tempo for the whole track would give 1000 or 500.
         t.Tempo(0, 500000).Event(0, {0x90, 60, 90}).Tempo(96, 250000).Event(96, {0x80, 60, 0});
         return MidiFile(0, 96, {t.End(0)});
     },
     750},
    {"RunningStatusAndSysex",
     [] {
         Track t;
         // The later events have no status byte and reuse 0x90; a velocity of 0 ends the note. A
         // reader that lost its place here would get the deltas wrong too.
         t.Event(0, {0x90, 60, 90}).Event(24, {62, 90}).Event(24, {60, 0}).Event(0, {62, 0});
         // The sysex length of 3 counts the closing F7. The notes took 48 ticks and the end event
         // adds 48, one quarter in all.
         t.Event(0, {0xF0, 0x03, 0x7E, 0x09, 0xF7}).End(48);
         return MidiFile(0, 96, {t});
     },
     500},
    {"Format1TempoTrackAndNotes",
     [] {
         Track tempo;
         // The tempo stands in the first track but must govern the notes in the second: 192 ticks
         // are two quarters of one second each.
         tempo.Tempo(0, 1000000).End(0);
         Track notes;
         notes.Event(0, {0x91, 64, 80}).Event(192, {0x81, 64, 0}).End(0);
         return MidiFile(1, 96, {tempo, notes});
     },
     2000},
    {"EndOfTrackAfterSilence",
     [] {
         // The silence counts: 240 ticks of note and 720 before the end event are 960, two
         // quarters at 480 ticks each.
         return MidiFile(0, 480,
                         {Track().Event(0, {0x90, 60, 90}).Event(240, {0x80, 60, 0}).End(720)});
     },
     1000},
    {"TrackLengthPastEndOfFile",
     [] {
         Bytes b = OneSecondSong();
         // The header takes 14 bytes and the chunk name 4, so byte 18 is the highest of the
         // track's length, and 0x01 there adds 16777216.
         b[18] = 0x01;  // the chunk claims far more bytes than the file has
         return b;
     },
     1000},
    // Crafted times: the longest track is 2^31 - 1 ms, never an overflow.
    {"LongerThanAnIntOfMilliseconds",
     [] {
         Track t;
         // With one tick to a quarter, 200000 ticks of 16.777215 seconds are 3355443000 ms, more
         // than an int holds.
         t.Tempo(0, 0xFFFFFF).Event(200000, {0x90, 60, 90});
         return MidiFile(0, 1, {t.End(0)});
     },
     2147483647},
    {"HugeDeltasAndSlowestTempo",
     [] {
         Track t;
         t.Tempo(0, 0xFFFFFF);
         // These deltas add up to about 8.1e11 ticks, and at this tempo to about 1.35e19
         // microseconds, which is past a signed 64-bit number as well. The sum has to be limited
         // before it wraps.
         for (int i = 0; i < 3000; ++i) t.Event(0x0FFFFFFF, {0x90, 60, 90});
         return MidiFile(0, 1, {t.End(0x0FFFFFFF)});
     },
     2147483647},
    {"HugeDeltasInTimeCode",
     [] {
         Track t;
         // Time code has no use for the tempo, so this reaches the limit by another sum: about
         // 8.1e11 ticks at 24 a second.
         for (int i = 0; i < 3000; ++i) t.Event(0x0FFFFFFF, {0x90, 60, 90});
         return MidiFile(0, 0xE801, {t.End(0)});  // 24 frames of one tick each
     },
     2147483647},
    {"TimeCodeDivision",
     [] {
         // 25 frames per second, 40 ticks per frame: 1000 ticks a second
         return MidiFile(0, 0xE728,
                         {Track().Event(0, {0x90, 60, 90}).Event(1500, {0x80, 60, 0}).End(0)});
     },
     1500},
};

class MediaTest : public ::testing::Test {
protected:
    // Set anew for each test, replacing any earlier value, because AudioDevicePathReportsTheEnd
    // changes it for the whole process.
    void SetUp() override { setenv("QUEL_AUDIO_DRIVER", "none", 1); }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_.Sub(name);
        quel::test::WriteBytes(path, bytes);
        return path;
    }
    // Runs the event loop until done() or ten seconds have passed.
    static bool RunUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer poll;
        // The condition is polled because the loop has no other way to learn that it changed.
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done()) loop.quit();
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        poll.start();
        deadline.start(10000);
        // A condition that already holds must not enter the loop.
        if (!done()) loop.exec();
        // Asking again tells success from the deadline: after a timeout this is false. As done()
        // is called many times, it should only look and change nothing.
        return done();
    }
    TempDir dir_;
};

// MediaTest is a plain fixture, so the parameter interface is added beside it.
class MediaLength : public MediaTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(MediaLength, FromTheTempoMap) {
    MediaPlayer player;
    player.SetFileName(Write("song.mid", GetParam().make()));
    player.Open();
    EXPECT_TRUE(player.IsSilent());
    // Two milliseconds are left for rounding.
    EXPECT_NEAR(player.Length(), GetParam().length_ms, 2);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_FALSE(player.IsPlaying());
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Files, MediaLength, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaTest, PositionAdvancesOnlyWhilePlaying) {
    MediaPlayer player;
    player.SetFileName(Write("song.mid", OneSecondSong()));
    player.Open();
    // Rendering before Play must leave the position at 0, and rendering while stopped must leave
    // it at 250; the 100 ms after the second Play then give 350.
    player.Render(300);
    EXPECT_EQ(player.Position(), 0);
    player.Play();
    player.Render(250);
    EXPECT_NEAR(player.Position(), 250, 2);
    player.Stop();
    player.Render(300);
    EXPECT_NEAR(player.Position(), 250, 2);
    player.Play();
    player.Render(100);
    EXPECT_NEAR(player.Position(), 350, 2);
    player.Rewind();
    EXPECT_EQ(player.Position(), 0);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(MediaTest, EndIsReportedOnceWithPositionAtLength) {
    MediaPlayer player;
    player.SetFileName(Write("song.mid", OneSecondSong()));
    player.Open();
    std::vector<std::pair<int, int>> reports;
    player.OnNotify = [&] { reports.emplace_back(player.Position(), player.Length()); };
    player.Play();
    // One millisecond short of the end there must be no report yet. The next 50 ms run past it,
    // and the position has to stop at the length, not at 1049.
    player.Render(999);
    EXPECT_TRUE(reports.empty());
    player.Render(50);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, reports[0].second);
    EXPECT_EQ(player.Position(), player.Length());
    EXPECT_FALSE(player.IsPlaying());
    player.Render(500);
    EXPECT_EQ(reports.size(), 1u);
}

// The end-of-track handler runs as an event handler: its error becomes the
// error box and the player goes on.
TEST_F(MediaTest, AFailingEndHandlerStopsAtItsGuard) {
    // Made before the error is raised, so that the box is recorded and can be read back.
    platform::DialogScript script;
    MediaPlayer player;
    player.SetFileName(Write("song.mid", OneSecondSong()));
    player.Open();
    player.OnNotify = [] { throw platform::DeviceError("The music file is gone"); };
    player.Play();
    // The handler runs inside Render, so an error that got past the player's guard would come out
    // here.
    EXPECT_NO_THROW(player.Render(1100));
    EXPECT_EQ(script.Errors(), std::vector<std::string>{"The music file is gone."});
    EXPECT_EQ(player.Position(), player.Length());
}

TEST_F(MediaTest, EndReachedOnTheClock) {
    MediaPlayer::SetClockSpeed(20);
    MediaPlayer player;
    player.SetFileName(Write("song.mid", OneSecondSong()));
    player.Open();
    int reports = 0;
    bool equal = false;
    player.OnNotify = [&] {
        ++reports;
        equal = player.Position() == player.Length();
    };
    player.Play();
    // Nothing calls Render here: the player has to move on by itself while the event loop runs.
    ASSERT_TRUE(RunUntil([&] { return reports > 0; }));
    EXPECT_TRUE(equal);
}

// The title window's handler: when the position equals the length, rewind
// and play again, so every track loops.
TEST_F(MediaTest, RewindAndPlayOnNotifyLoops) {
    MediaPlayer::SetClockSpeed(20);
    MediaPlayer player;
    player.SetFileName(Write("song.mid", OneSecondSong()));
    player.Open();
    int loops = 0;
    player.OnNotify = [&] {
        // Rewind and Play are called from inside the player's own report, so the player must allow
        // that and be ready to report the next end.
        if (player.Position() == player.Length()) {
            ++loops;
            player.Rewind();
            player.Play();
        }
    };
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return loops >= 3; }));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_LT(player.Position(), player.Length());
}

TEST_F(MediaTest, OpeningAnotherTrackReplacesTheOldOne) {
    MediaPlayer player;
    const std::string first = Write("first.mid", OneSecondSong());
    const std::string second = Write("second.mid", kLengthCases[4].make());
    player.SetFileName(first);
    player.Open();
    int reports = 0;
    player.OnNotify = [&] { ++reports; };
    player.Play();
    // The first track is left in the middle, at 600 of 1000 ms, so that position and playing state
    // both have something to lose.
    player.Render(600);
    player.SetFileName(second);
    EXPECT_EQ(player.Length(), 1000);  // setting the name alone changes nothing
    player.Open();
    EXPECT_EQ(player.FileName(), second);
    EXPECT_EQ(player.Length(), 2000);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    // 1500 ms is past the end of the first track but short of the second's 2000, so a report here
    // could only come from a length left over.
    player.Render(1500);
    EXPECT_NEAR(player.Position(), 1500, 2);
    EXPECT_EQ(reports, 0);
}

TEST_F(MediaTest, FileNameWithWindowsSeparatorsInAnyCase) {
    dir_.MakeDir("MUSIC");
    Write("MUSIC/song.mid", OneSecondSong());
    // The second spelling differs from the file on disk in the case of both folder and name, which
    // a case-sensitive file system would not match by itself.
    for (const char* name : {"\\MUSIC\\song.mid", "\\music\\SONG.MID"}) {
        MediaPlayer player;
        player.SetFileName(dir_.path() + name);
        player.Open();
        EXPECT_EQ(player.Length(), 1000) << name;
        EXPECT_EQ(player.FileName(), dir_.path() + name);  // kept as given
    }
}

struct RefusedCase {
    const char* name;
    std::function<Bytes()> make;  // null: the file does not exist
    const char* text;
    friend std::ostream& operator<<(std::ostream& out, const RefusedCase& c) {
        return out << c.name;
    }
};

class MediaRefused : public MediaTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(MediaRefused, OpenThrowsDeviceError) {
    MediaPlayer player;
    const std::string path = dir_.Sub("track.mid");
    // An empty function counts as false, so for the missing file nothing is written.
    if (GetParam().make) Write("track.mid", GetParam().make());
    player.SetFileName(path);
    try {
        player.Open();
        FAIL() << "no error";
    } catch (const platform::DeviceError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(GetParam().text), std::string::npos) << text;
        // The message must name the file as well as the reason.
        EXPECT_NE(text.find(path), std::string::npos) << text;
    }
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Length(), 0);
    EXPECT_EQ(player.FileName(), path);
    // A refused file leaves the player closed but still holding the name, and Play must refuse
    // rather than run an empty track.
    EXPECT_THROW(player.Play(), platform::DeviceError);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MediaRefused,
    ::testing::Values(
        RefusedCase{"Missing", nullptr, "was not found"},
        RefusedCase{"Text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; },
                    "is not a MIDI file"},
        RefusedCase{"Empty", [] { return Bytes{}; }, "is not a MIDI file"},
        RefusedCase{"HeaderCut",
                    [] {
                        Bytes b = OneSecondSong();
                        // Ten of the header's 14 bytes remain, so it breaks off before the track
                        // count.
                        b.resize(10);
                        return b;
                    },
                    "is not a MIDI file"},
        RefusedCase{"NoTrack", [] { return MidiFile(0, 96, {}); }, "is not a MIDI file"},
        RefusedCase{"ZeroDivision", [] { return MidiFile(0, 0, {Track().End(0)}); },
                    "is not a MIDI file"},
        RefusedCase{"Wave",
                    [] { return Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}; },
                    "is not a MIDI file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaTest, FailedOpenClosesThePreviousTrack) {
    MediaPlayer player;
    player.SetFileName(Write("song.mid", OneSecondSong()));
    player.Open();
    player.Play();
    player.SetFileName(dir_.Sub("missing.mid"));
    // The old track is closed even though no new one takes its place; going on with it would play
    // a file that FileName no longer names.
    EXPECT_THROW(player.Open(), platform::DeviceError);
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(MediaTest, DamagedTrackKeepsWhatCameBeforeTheDamage) {
    Track t;
    t.Event(0, {0x90, 60, 90}).Event(96, {0x80, 60, 0}).Event(0, {0xF4});  // undefined status
    // These 960 ticks would add 5000 ms if they were read. The length must stay at the 96 ticks
    // before the damage, although the track has no end event.
    t.Event(960, {0x90, 60, 90});
    MediaPlayer player;
    player.SetFileName(Write("damaged.mid", MidiFile(0, 96, {t})));
    player.Open();
    EXPECT_EQ(player.Length(), 500);
    player.Play();
    player.Render(600);
    EXPECT_EQ(player.Position(), player.Length());
}

// The audio-thread path, through ALSA's null device (which takes audio as fast
// as it is made, so the track ends at once); skipped where ALSA is missing.
TEST_F(MediaTest, AudioDevicePathReportsTheEnd) {
    quel::test::WriteText(dir_.Sub(".asoundrc"), "pcm.!default { type null }\n");
    // ALSA reads .asoundrc from the home folder, so the test's own null device is used whatever
    // the machine has set up.
    setenv("HOME", dir_.path().c_str(), 1);
    setenv("QUEL_AUDIO_DRIVER", "alsa", 1);
    MediaPlayer player;
    player.SetFileName(Write("song.mid", OneSecondSong()));
    player.Open();
    // A player that found no driver falls back to the silent clock, which would pass without
    // testing this path.
    if (player.IsSilent()) GTEST_SKIP() << "no ALSA driver";
    bool equal = false;
    int reports = 0;
    player.OnNotify = [&] {
        ++reports;
        equal = player.Position() == player.Length();
    };
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return reports > 0; }));
    EXPECT_TRUE(equal);
    // Playing again after the end must bring a second report, so the first one may not leave the
    // audio path finished.
    player.Rewind();
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return reports > 1; }));
    player.Close();
    EXPECT_EQ(player.Position(), 0);
}

}  // namespace
