#include "core/audio/Synth.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace brimoza::synth {

namespace {

// Every clip is band-limited to this: overtones above it would add nothing but hiss, and would come
// close enough to the rate of a low-rate output to fold back as whistles.
constexpr double HighestPartial = 10000;

struct Partial {
    double ratio { 1 };   // times the note's frequency
    float level { 1 };
};

// A struck, decaying tone: the kind of sound every clip here is built from.
struct Note {
    double start { 0 };   // seconds into the clip; in a looping clip, before 0 means near its end
    double frequency { 440 };
    double length { 1 };   // seconds rendered, release included
    double attack { 0.005 };
    double decay { 1 };        // seconds for the level to fall to 1/e
    double release { 0.01 };   // fade at the very end, so a note that is cut off does not click
    double sweep { 1 };        // frequency at the end over frequency at the start
    float level { 1 };
    std::vector<Partial> partials { { 1, 1 } };
};

// One period of a partial's phase is the full range of a 32-bit counter, which wraps by itself.
constexpr double PhasePeriod = 4294967296.0;

// sin(2 pi x) for x in [-0.5, 0.5) periods, as a polynomial without branches or table look-ups, so
// the loops below run several samples at a time; the error is about 1e-6, far below 16-bit.
inline float SineOfPeriods(float x)
{
    // sin(2 pi a) = sin(2 pi (0.25 - |a - 0.25|)) for a in [0, 0.5] brings the angle within a quarter
    // period, where five terms of the series are enough.
    float folded = 0.25f - std::abs(std::abs(x) - 0.25f);
    float angle = folded * static_cast<float>(2 * std::numbers::pi);
    float square = angle * angle;
    float sine = angle * (1 + square * (-1.0f / 6 + square * (1.0f / 120 + square * (-1.0f / 5040 + square * (1.0f / 362880)))));
    return std::copysign(sine, x);
}

double MidiFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

float PeriodsOf(std::uint32_t phase)
{
    return static_cast<float>(static_cast<std::int32_t>(phase)) * static_cast<float>(1 / PhasePeriod);
}

// Loops run over int indices: their conversion to float is vectorised, that of std::size_t is not.
int Length(const std::vector<float>& shape) { return static_cast<int>(shape.size()); }

void AddPartial(std::vector<float>& shape, double frequency, float level, double sweep)
{
    double step = frequency / SampleRate * PhasePeriod;
    std::uint32_t phase = 0;
    if (sweep == 1) {
        auto increment = static_cast<std::uint32_t>(step);
        for (int i = 0; i < Length(shape); ++i) {
            shape[i] += level * SineOfPeriods(PeriodsOf(phase));
            phase += increment;
        }
        return;
    }
    // Only the short effects sweep, so this loop that cannot run several samples at a time costs little.
    double factor = std::pow(sweep, 1 / static_cast<double>(shape.size()));
    for (float& sample : shape) {
        sample += level * SineOfPeriods(PeriodsOf(phase));
        phase += static_cast<std::uint32_t>(step);
        step *= factor;
    }
}

void Ramp(float* samples, int length, float from, float to)
{
    float slope = (to - from) / static_cast<float>(std::max(1, length));
    for (int i = 0; i < length; ++i)
        samples[i] *= from + slope * static_cast<float>(i);
}

// The decay falls in straight lines between points 128 samples (6 ms) apart: the same to the ear
// as a true exponential, and without a chain of multiplications from one sample to the next.
void ApplyEnvelope(std::vector<float>& shape, const Note& note)
{
    constexpr int Segment = 128;
    auto segmentDecay = static_cast<float>(std::exp(-Segment / (note.decay * SampleRate)));
    float level = note.level;
    for (int begin = 0; begin < Length(shape); begin += Segment) {
        Ramp(shape.data() + begin, std::min(Segment, Length(shape) - begin), level, level * segmentDecay);
        level *= segmentDecay;
    }
    int attack = std::min(Length(shape), static_cast<int>(note.attack * SampleRate));
    Ramp(shape.data(), attack, 0, 1);
    int release = std::min(Length(shape), static_cast<int>(note.release * SampleRate));
    Ramp(shape.data() + Length(shape) - release, release, 1, 0);
}

// The note alone, from its first sample, level included. `shape` is reused between notes, which
// saves fresh memory for each one.
void RenderNote(const Note& note, std::vector<float>& shape)
{
    shape.assign(static_cast<std::size_t>(std::lround(note.length * SampleRate)), 0.0f);
    for (const Partial& partial : note.partials)
        if (note.frequency * partial.ratio * std::max(1.0, note.sweep) < HighestPartial)
            AddPartial(shape, note.frequency * partial.ratio, partial.level, note.sweep);
    ApplyEnvelope(shape, note);
}

class Mix {
public:
    Mix(int samples, bool wraps)
        : m_samples(samples, 0.0f)
        , m_wraps(wraps)
    {
    }

    void Add(const Note& note)
    {
        RenderNote(note, m_scratch);
        Place(m_scratch, note.start);
    }

    // A looping clip takes what rings past its end back into its start, which makes the loop
    // seamless; any other clip drops what falls outside it.
    void Place(const std::vector<float>& shape, double start, float gain = 1)
    {
        int size = Length(m_samples);
        int at = static_cast<int>(std::lround(start * SampleRate));
        int done = 0;
        if (m_wraps)
            at = ((at % size) + size) % size;
        else if (at < 0)
            done = -std::exchange(at, 0);
        while (done < Length(shape) && at < size) {
            int run = std::min(Length(shape) - done, size - at);
            for (int i = 0; i < run; ++i)
                m_samples[at + i] += gain * shape[done + i];
            done += run;
            at = m_wraps ? 0 : size;
        }
    }

    std::vector<std::int16_t> ToPcm(float peak) const
    {
        float loudest = 0;
        for (float sample : m_samples)
            loudest = std::max(loudest, std::abs(sample));
        float scale = loudest > 0 ? peak * 32767 / loudest : 0;
        std::vector<std::int16_t> pcm;
        pcm.reserve(m_samples.size());
        for (float sample : m_samples)
            pcm.push_back(static_cast<std::int16_t>(std::nearbyint(sample * scale)));
        return pcm;
    }

private:
    std::vector<float> m_samples;
    bool m_wraps;
    std::vector<float> m_scratch;
};

// The arpeggio and the bass play the same few notes again and again: each is rendered once.
class Instrument {
public:
    explicit Instrument(Note sound)
        : m_sound(std::move(sound))
    {
    }

    const std::vector<float>& Shape(int midiNote)
    {
        auto [found, isNew] = m_shapes.try_emplace(midiNote);
        if (isNew) {
            Note note = m_sound;
            note.frequency = MidiFrequency(midiNote);
            RenderNote(note, found->second);
        }
        return found->second;
    }

private:
    Note m_sound;
    std::map<int, std::vector<float>> m_shapes;
};

// The music: a soft arpeggio with a dotted echo over I-vi-IV-V, one bar each, with a slow pad and a
// plucked bass underneath.
constexpr double Beat = 60.0 / 80;
constexpr double Bar = 4 * Beat;

struct Chord {
    int bass;
    std::array<int, 5> arpeggio;
    std::array<int, 3> pad;
};

constexpr std::array<Chord, 4> Progression { {
    { 48, { 72, 76, 79, 83, 84 }, { 52, 55, 60 } },   // C major seventh
    { 45, { 69, 72, 76, 79, 81 }, { 52, 57, 60 } },   // A minor seventh
    { 41, { 65, 69, 72, 76, 77 }, { 53, 57, 60 } },   // F major seventh
    { 43, { 67, 71, 74, 79, 83 }, { 50, 55, 59 } },   // G major, leading back to C
} };

constexpr std::array<int, 8> ArpeggioOrder { 0, 1, 2, 3, 4, 3, 2, 1 };

struct Band {
    Instrument arpeggio { { .length = 1.0, .attack = 0.006, .decay = 0.35, .release = 0.3, .level = 0.25f, .partials = { { 1, 1 }, { 2, 0.2f }, { 3, 0.05f } } } };
    Instrument bass { { .length = 1.5, .attack = 0.02, .decay = 0.9, .release = 0.4, .level = 0.35f, .partials = { { 1, 1 }, { 2, 0.3f } } } };
    // Each pad chord swells in a little before its bar and fades under the next one. Its notes are
    // long and seldom repeat, so keeping them would cost more memory than rendering them again.
    Note pad { .start = -0.25, .length = Bar + 0.5, .attack = 0.8, .decay = 6, .release = 1.0, .level = 0.08f };
};

void PlayBar(Mix& mix, Band& band, double barStart, const Chord& chord)
{
    constexpr double Eighth = Beat / 2;
    constexpr double EchoDelay = 0.75 * Beat;
    for (std::size_t step = 0; step < ArpeggioOrder.size(); ++step) {
        const auto& note = band.arpeggio.Shape(chord.arpeggio[ArpeggioOrder[step]]);
        mix.Place(note, barStart + step * Eighth);
        mix.Place(note, barStart + step * Eighth + EchoDelay, 0.3f);
    }
    for (double beat : { 0.0, 2.0 })
        mix.Place(band.bass.Shape(chord.bass), barStart + beat * Beat);
    for (int tone : chord.pad) {
        Note note = band.pad;
        note.start += barStart;
        note.frequency = MidiFrequency(tone);
        mix.Add(note);
    }
}

void ComposeMusic(Mix& mix)
{
    Band band;
    for (std::size_t bar = 0; bar < Progression.size(); ++bar)
        PlayBar(mix, band, bar * Bar, Progression[bar]);
}

// The ball enters the open gate: four quick bell notes up a C major chord.
void ComposeCollect(Mix& mix)
{
    constexpr std::array<int, 4> Notes { 84, 88, 91, 96 };
    for (std::size_t i = 0; i < Notes.size(); ++i) {
        double start = 0.05 * i;
        mix.Add({ .start = start,
            .frequency = MidiFrequency(Notes[i]),
            .length = 0.4 - start,
            .attack = 0.003,
            .decay = 0.12 + 0.03 * i,
            .release = 0.05,
            .level = 0.5f,
            .partials = { { 1, 1 }, { 2.76, 0.25f }, { 5.4, 0.08f } } });
    }
}

// The ball hits a wall: a round knock that drops a little in pitch. The game plays it lower for
// softer hits, so it starts high enough to stay clear at half pitch.
void ComposeWall(Mix& mix)
{
    mix.Add({ .frequency = 760,
        .length = 0.12,
        .attack = 0.002,
        .decay = 0.04,
        .release = 0.03,
        .sweep = 0.7,
        .partials = { { 1, 1 }, { 2, 0.12f } } });
}

// The ball is lost: a tone falling two octaves, doubled slightly out of tune to sound sad, not harsh.
void ComposeDeath(Mix& mix)
{
    for (auto [detune, level] : { std::pair { 1.0, 1.0f }, std::pair { 1.006, 0.5f } })
        mix.Add({ .frequency = 520 * detune,
            .length = 0.6,
            .attack = 0.012,
            .decay = 0.45,
            .release = 0.2,
            .sweep = 0.28,
            .level = level,
            .partials = { { 1, 1 }, { 2, 0.25f }, { 3, 0.08f } } });
}

// A switch or a ghost wall: a tick over a small thump.
void ComposeToggle(Mix& mix)
{
    mix.Add({ .frequency = 1400, .length = 0.08, .attack = 0.001, .decay = 0.01, .release = 0.02, .level = 0.6f });
    mix.Add({ .frequency = 320, .length = 0.08, .attack = 0.002, .decay = 0.02, .release = 0.02, .level = 0.5f });
}

struct Recipe {
    std::string_view name;
    double seconds;
    bool loops;
    float peak;   // of full scale; the music stays quieter than the effects over it
    void (*compose)(Mix&);
};

constexpr std::array<Recipe, 5> Recipes { {
    { "music", Progression.size() * Bar, true, 0.45f, ComposeMusic },
    { "collect", 0.4, false, 0.8f, ComposeCollect },
    { "wall", 0.12, false, 0.8f, ComposeWall },
    { "death", 0.6, false, 0.8f, ComposeDeath },
    { "toggle", 0.08, false, 0.7f, ComposeToggle },
} };

const Recipe* Find(std::string_view clip)
{
    auto found = std::find_if(Recipes.begin(), Recipes.end(), [clip](const Recipe& recipe) { return recipe.name == clip; });
    return found == Recipes.end() ? nullptr : &*found;
}

int SampleCount(const Recipe& recipe) { return static_cast<int>(std::lround(recipe.seconds * SampleRate)); }

}

std::optional<double> ClipSeconds(std::string_view clip)
{
    const Recipe* recipe = Find(clip);
    if (!recipe)
        return std::nullopt;
    return static_cast<double>(SampleCount(*recipe)) / SampleRate;
}

std::vector<std::int16_t> Render(std::string_view clip)
{
    const Recipe* recipe = Find(clip);
    if (!recipe)
        return {};
    Mix mix(SampleCount(*recipe), recipe->loops);
    recipe->compose(mix);
    return mix.ToPcm(recipe->peak);
}

std::string ClipNames()
{
    std::string names;
    for (const Recipe& recipe : Recipes)
        names += (names.empty() ? "" : ", ") + std::string(recipe.name);
    return names;
}

}
