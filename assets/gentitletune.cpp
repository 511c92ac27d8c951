// Writes the title music, a short tune in D minor for flute, harp, strings and
// bass, as a standard MIDI file (format 1). The sample world's screens play
// the same theme in their own colours: "green" for the village green, slower
// and higher on recorder and guitar, "inn" for the inn, a quick dance on
// fiddle and accordion.
//
// Usage: gentitletune <output.mid> [title|green|inn]
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kTicksPerBeat = 480;

struct Note {
    int pitch;     // MIDI note number, 0 for a rest
    double beats;  // length in quarter notes
};

class Track {
public:
    void Program(int channel, int program) {
        Event(0, {uint8_t(0xC0 | channel), uint8_t(program)});
    }
    void Volume(int channel, int volume) {
        Event(0, {uint8_t(0xB0 | channel), 7, uint8_t(volume)});
    }
    void Tempo(int bpm) {
        uint32_t us = 60000000u / uint32_t(bpm);
        Event(0, {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
    }
    void Name(const std::string& name) {
        std::vector<uint8_t> e{0xFF, 0x03, uint8_t(name.size())};
        e.insert(e.end(), name.begin(), name.end());
        Event(0, e);
    }
    // Several notes struck together, held for beats.
    void Chord(int channel, const std::vector<int>& pitches, double beats, int velocity) {
        const uint32_t length = uint32_t(beats * kTicksPerBeat);
        for (int p : pitches)
            if (p) Event(0, {uint8_t(0x90 | channel), uint8_t(p), uint8_t(velocity)});
        bool first = true;
        for (int p : pitches) {
            if (!p) continue;
            Event(first ? length : 0, {uint8_t(0x80 | channel), uint8_t(p), 0});
            first = false;
        }
        if (first) pending_ += length;  // only rests
    }
    void Melody(int channel, const std::vector<Note>& notes, int velocity) {
        for (const Note& n : notes) Chord(channel, {n.pitch}, n.beats, velocity);
    }
    void Rest(double beats) { pending_ += uint32_t(beats * kTicksPerBeat); }
    std::vector<uint8_t> Bytes() {
        Event(0, {0xFF, 0x2F, 0x00});
        std::vector<uint8_t> out{'M', 'T', 'r', 'k'};
        Put32(out, uint32_t(data_.size()));
        out.insert(out.end(), data_.begin(), data_.end());
        return out;
    }

private:
    void Event(uint32_t delta, const std::vector<uint8_t>& bytes) {
        delta += pending_;
        pending_ = 0;
        PutVar(delta);
        data_.insert(data_.end(), bytes.begin(), bytes.end());
    }
    void PutVar(uint32_t v) {
        uint8_t buf[5];
        int n = 0;
        buf[n++] = v & 0x7F;
        while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
        while (n) data_.push_back(buf[--n]);
    }
    static void Put32(std::vector<uint8_t>& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
    }
    std::vector<uint8_t> data_;
    uint32_t pending_ = 0;
};

// Note numbers.
enum : int {
    R = 0,
    D3 = 50,
    F3 = 53,
    G3 = 55,
    A3 = 57,
    Bb3 = 58,
    C4 = 60,
    Cs4 = 61,
    D4 = 62,
    E4 = 64,
    F4 = 65,
    G4 = 67,
    A4 = 69,
    Bb4 = 70,
    C5 = 72,
    Cs5 = 73,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    A5 = 81,
    D2 = 38,
    G2 = 43,
    A2 = 45,
    Bb2 = 46,
    C3 = 48
};

// One chord per bar: its root for the bass and its tones for harp and strings.
struct Bar {
    int bass;
    std::vector<int> tones;
};
const std::vector<Bar> kBars = {
    {D2, {D4, F4, A4}}, {Bb2, {D4, F4, Bb4}}, {C3, {C4, E4, G4}},  {A2, {C4, E4, A4}},
    {D2, {D4, F4, A4}}, {G2, {D4, G4, Bb4}},  {A2, {Cs4, E4, A4}}, {D2, {D4, F4, A4}},
};

const std::vector<Note> kThemeInD = {
    {D5, 1},    {F5, .5}, {E5, .5}, {D5, 1},  {A4, 1},             // D minor
    {Bb4, 1.5}, {C5, .5}, {D5, 1},  {F5, 1},                       // B flat
    {E5, 1},    {G5, 1},  {F5, .5}, {E5, .5}, {C5, 1},             // C
    {A4, 3},    {R, 1},                                            // A minor
    {D5, 1},    {A5, 1},  {G5, .5}, {F5, .5}, {E5, .5}, {F5, .5},  // D minor
    {G5, 1.5},  {F5, .5}, {D5, 1},  {Bb4, 1},                      // G minor
    {A4, 1},    {Cs5, 1}, {E5, 1},  {G5, 1},                       // A
    {D5, 4},                                                       // D minor
};

// How one tune differs from the title: speed, key and instruments.
struct Colours {
    const char* name;
    int bpm;
    int transpose;  // semitones
    int lead;       // General MIDI programs
    int chords;
    int pad;
};
const Colours kTunes[] = {
    {"title", 92, 0, 73, 46, 48},
    {"green", 76, 5, 74, 24, 49},
    {"inn", 132, 2, 40, 21, 48},
};

std::vector<Note> Shifted(std::vector<Note> notes, int semitones) {
    for (Note& n : notes)
        if (n.pitch) n.pitch += semitones;
    return notes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: gentitletune <output.mid> [title|green|inn]\n");
        return 2;
    }
    const Colours* tune = nullptr;
    for (const Colours& c : kTunes)
        if (std::string(argc == 3 ? argv[2] : "title") == c.name) tune = &c;
    if (!tune) {
        std::fprintf(stderr, "gentitletune: no tune named %s\n", argv[2]);
        return 2;
    }
    const int shift = tune->transpose;
    const std::vector<Note> kTheme = Shifted(kThemeInD, shift);
    Track tempo;
    tempo.Name("Quelmarch");
    tempo.Tempo(tune->bpm);

    Track flute;  // the theme twice, the second time an octave higher in places
    flute.Name("Flute");
    flute.Program(0, tune->lead);
    flute.Volume(0, 110);
    flute.Rest(4);  // one bar of harp alone to open
    flute.Melody(0, kTheme, 96);
    std::vector<Note> again = kTheme;
    for (size_t i = 16; i < again.size(); ++i)
        if (again[i].pitch && again[i].pitch < F5 + shift) again[i].pitch += 12;
    flute.Melody(0, again, 104);

    Track harp;  // broken chords in eighth notes
    harp.Name("Harp");
    harp.Program(1, tune->chords);
    harp.Volume(1, 90);
    Track strings;  // held chords
    strings.Name("Strings");
    strings.Program(2, tune->pad);
    strings.Volume(2, 70);
    Track bass;
    bass.Name("Bass");
    bass.Program(3, 32);
    bass.Volume(3, 96);

    std::vector<Bar> shifted = kBars;
    for (Bar& bar : shifted) {
        bar.bass += shift;
        for (int& t : bar.tones) t += shift;
    }
    std::vector<Bar> bars{shifted.front()};  // the opening bar
    for (int pass = 0; pass < 2; ++pass) bars.insert(bars.end(), shifted.begin(), shifted.end());
    for (size_t b = 0; b < bars.size(); ++b) {
        const Bar& bar = bars[b];
        const auto& t = bar.tones;
        for (int pitch : {t[0], t[1], t[2], t[0] + 12, t[2], t[1], t[0] + 12, t[2]})
            harp.Chord(1, {pitch}, 0.5, 70);
        if (b == 0) {
            strings.Rest(4);
        } else {
            strings.Chord(2, t, 4, 56);
        }
        bass.Chord(3, {bar.bass}, 2, 84);
        bass.Chord(3, {bar.bass + 7}, 1, 70);
        bass.Chord(3, {bar.bass}, 1, 76);
    }
    // A last D minor chord rings out.
    harp.Chord(1, {D4 + shift, F4 + shift, A4 + shift, D5 + shift}, 4, 80);
    strings.Chord(2, {D3 + shift, A3 + shift, D4 + shift, F4 + shift}, 4, 60);
    bass.Chord(3, {D2 + shift}, 4, 84);

    std::vector<uint8_t> file{'M',
                              'T',
                              'h',
                              'd',
                              0,
                              0,
                              0,
                              6,
                              0,
                              1,
                              0,
                              5,
                              uint8_t(kTicksPerBeat >> 8),
                              uint8_t(kTicksPerBeat & 0xFF)};
    for (Track* t : {&tempo, &flute, &harp, &strings, &bass}) {
        auto bytes = t->Bytes();
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "gentitletune: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
