// The music player: plays one MIDI file at a time through the General MIDI
// synthesizer and reports when a track has been played to its end. Without a
// sound device (or soundfont) it plays silently on the clock, so positions,
// lengths and the end-of-track report behave the same.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "platform/windows/events.h"

namespace platform {

class MediaPlayer : public QObject {
public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    // The file the next Open() opens; a path of this system or one written
    // with "\" separators, in any letter case. Setting it leaves the open
    // track alone.
    void SetFileName(std::string name);
    const std::string& FileName() const;

    // Opens FileName() (closing the open track first) at position 0, not
    // playing. Throws DeviceError when the file is missing, unreadable or not
    // a MIDI file; the player is then closed.
    void Open();
    // Plays from the current position. Throws DeviceError when not open.
    void Play();
    // Pauses at the current position; no end-of-track report.
    void Stop();
    // Stops and forgets the track.
    void Close();
    // Back to the start of the track (playing goes on if it was playing).
    void Rewind();

    // Length of the open track and the current position, in milliseconds;
    // 0 when closed. At the end of the track Position() == Length().
    int Length() const;
    int Position() const;
    bool IsOpen() const;
    bool IsPlaying() const;
    // True when no audio device could be opened: the track plays on the clock.
    bool IsSilent() const;

    // The silent clock runs this many times faster than real time (1, real
    // time, as the platform's reset leaves it; a factor of 0 or less is 1).
    static void SetClockSpeed(double factor);
    // Plays ms milliseconds of the track at once on the silent clock, as its
    // ticks do over time (the end-of-track report, if reached, is raised
    // before returning). Nothing with a sound device, which keeps its own time.
    void Render(int ms);

    // A play command ended because the track reached its end. Runs inside
    // Guarded, from the player's clock.
    Event OnNotify;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    void Tick();
    void ReportEnd();
};

}  // namespace platform
