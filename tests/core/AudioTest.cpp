/*
 * Tests sound from two sides: playback through AudioSource and the device behind Runtime, and the
 * synthesised clips on their own. The AudioPlayback fixture steps a Runtime in fixed frames and
 * compares what each source reports with the real-time clock. AudioWithoutDevice starts this same
 * executable again in an environment where OpenAL finds no output, so the playback expectations
 * must hold for silent playback too; an environment variable flips the few checks that differ. The
 * AudioClips tests need no Runtime: they look at the raw samples from synth::Render, and one of
 * them mixes those through OpenAL's loopback device and measures the resulting spectrum.
 */
#include "core/Runtime.h"
#include "core/audio/AudioDevice.h"
#include "core/audio/AudioSource.h"
#include "core/audio/Synth.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <complex>
#include <functional>
#include <numbers>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace brimoza {
namespace {

// Seconds handed to RunFrame. The tolerances in the timing tests are multiples of it, because a
// source is only looked at between frames.
constexpr double Frame = 1.0 / 60;

// The playback tests run here on OpenAL's null output, and again in a child process for which OpenAL
// finds no output at all (AudioWithoutDevice below). This variable tells them which run they are in.
constexpr const char* NoDeviceVariable = "BRIMOZA_TEST_EXPECT_NO_AUDIO_DEVICE";

// Only the presence of the variable counts, not its value.
bool ExpectNoDevice() { return std::getenv(NoDeviceVariable) != nullptr; }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts lines, not occurrences: a line that holds `part` twice adds one. The log gathers lines
// over a whole test, so tests that loop compare the count before and after.
long CountLines(const DebugLog& log, const std::string& part)
{
    return std::count_if(log.Lines().begin(), log.Lines().end(), [&](const std::string& line) { return Contains(line, part); });
}

class AudioPlayback : public ::testing::Test {
protected:
    // The final 0 keeps a value that is already set, so a child process keeps the driver name its
    // parent chose for it.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 0); }

    // Runs after each test body while `runtime` is still alive. The first check guards the premise
    // of the run: without it, a normal run that failed to open the null output would play silently
    // and could still pass.
    void TearDown() override
    {
        EXPECT_EQ(runtime.Audio().HasSound(), !ExpectNoDevice());
        EXPECT_EQ(CountLines(runtime.Log(), "OpenAL error"), 0);
    }

    // Every call creates another entity, so two calls with the same clip give two independent
    // sources. Nothing sounds until the test calls Play.
    AudioSource& Source(const std::string& clip, bool loops = false)
    {
        auto& source = runtime.Create("Speaker").Add<AudioSource>();
        source.clip = clip;
        source.loops = loops;
        return source;
    }

    // Frames of 1/60 s until the real-time clock reaches `time`, overshooting by less than a frame.
    void RunUntil(double time)
    {
        // Returns at once when `time` has already passed, so a target must be reckoned from Now(),
        // or from zero at the start of a test.
        while (runtime.clock.realTime < time)
            runtime.RunFrame(Frame);
    }

    double Now() const { return runtime.clock.realTime; }

    Runtime runtime { RuntimeConfig {} };
};

TEST_F(AudioPlayback, PlaysUntilStopped)
{
    AudioSource& source = Source("death");
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // 0.1 s is well inside this clip, whose length is held between 0.45 and 0.75 s further down.
    // The later run to 1 s goes past its natural end, so a stopped source that came back to life
    // would show.
    RunUntil(0.1);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    RunUntil(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayback, AClipEndsByItselfAfterItsLengthOverItsPitch)
{
    struct Case {
        const char* clip;
        float pitch;
    };
    for (const Case& test : { Case { "wall", 1 }, Case { "wall", 0.5f }, Case { "collect", 1 }, Case { "collect", 2 },
             Case { "death", 1.5f }, Case { "toggle", 1 } }) {
        SCOPED_TRACE(std::string(test.clip) + " at pitch " + std::to_string(test.pitch));
        AudioSource& source = Source(test.clip);
        source.SetPitch(test.pitch);
        // Pitch divides the length: a clip of 0.4 s is heard for 0.2 s at pitch 2 and for 0.8 s at
        // pitch 0.5.
        double heard = *synth::ClipSeconds(test.clip) / test.pitch;
        // The clock runs on from case to case, so each one takes its own start.
        double start = Now();
        source.Play();
        // RunUntil can overshoot by almost a frame. Aiming two frames early therefore still stops
        // at least a frame before the end, and aiming one frame late is surely past it.
        RunUntil(start + heard - 2 * Frame);
        EXPECT_TRUE(source.IsPlaying());
        RunUntil(start + heard + Frame);
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(AudioPlayback, AHigherPitchEndsSooner)
{
    AudioSource& normal = Source("death");
    AudioSource& high = Source("death");
    high.SetPitch(2);
    normal.Play();
    high.Play();
    // At pitch 2 the clip is over after half its length, while the normal one still has nearly
    // half to play.
    RunUntil(Now() + *synth::ClipSeconds("death") / 2 + Frame);
    EXPECT_FALSE(high.IsPlaying());
    EXPECT_TRUE(normal.IsPlaying());
}

TEST_F(AudioPlayback, ALoopingClipPlaysOnUntilStopped)
{
    struct Case {
        const char* clip;
        float pitch;
    };
    for (const Case& test : { Case { "wall", 1 }, Case { "collect", 2 } }) {
        SCOPED_TRACE(std::string(test.clip) + " at pitch " + std::to_string(test.pitch));
        AudioSource& source = Source(test.clip, true);
        source.SetPitch(test.pitch);
        source.Play();
        // Five clip lengths are five passes at pitch 1 and ten at pitch 2, far beyond where the
        // clip would end without looping.
        RunUntil(Now() + 5 * *synth::ClipSeconds(test.clip));
        EXPECT_TRUE(source.IsPlaying());
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(AudioPlayback, TheOutputPausesOnceNothingPlaysAndResumesForTheNextSound)
{
    AudioDevice& device = runtime.Audio();
    // A silent device has no output to pause.
    const bool pauses = device.HasSound();
    AudioSource& click = Source("toggle");
    AudioSource& music = Source("music", true);
    RunUntil(Frame);
    // OpenAL plays a clip out on its own clock: frames come in step with it here.
    auto inStepUntil = [&](const std::function<bool()>& done, int frames = 300) {
        // Gives up after `frames` frames, at least five seconds for the default 300, so a
        // condition that never comes true fails the test instead of hanging it.
        for (int frame = 0; frame < frames && !done(); ++frame) {
            runtime.RunFrame(Frame);
            std::this_thread::sleep_for(std::chrono::duration<double>(Frame));
        }
        return done();
    };
    // Both must hold: the output is paused and the runtime expects no more frames on account of
    // sound. On a silent device `pauses` is false, so there IsPaused() has to stay false.
    auto settled = [&] { return device.IsPaused() == pauses && runtime.QuietFor() == QuietForever; };

    click.Play();
    EXPECT_FALSE(device.IsPaused());
    EXPECT_GT(runtime.QuietFor(), 0);
    EXPECT_LE(runtime.QuietFor(), *synth::ClipSeconds("toggle")) << "the click's end is a frame of its own";
    EXPECT_TRUE(inStepUntil(settled)) << "the output still mixes after the click";

    music.Play();
    EXPECT_FALSE(device.IsPaused());
    // A condition that never holds turns this into a plain wait of 30 frames, half a second in
    // step with the output.
    inStepUntil([] { return false; }, 30);
    EXPECT_FALSE(device.IsPaused()) << "the music plays on";
    // A looping clip has no end to wake up for, so unlike the click it puts no bound on the quiet
    // time.
    EXPECT_EQ(runtime.QuietFor(), QuietForever);

    music.Stop();
    // Checked with no frame in between: stopping the last sound by hand pauses the output at once,
    // whereas the click ended by itself and was given frames to settle.
    EXPECT_EQ(device.IsPaused(), pauses);
    music.Play();
    EXPECT_FALSE(device.IsPaused());
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioPlayback, PlayingAgainStartsFromTheBeginning)
{
    AudioSource& source = Source("collect");
    double length = *synth::ClipSeconds("collect");
    double start = Now();
    source.Play();
    RunUntil(start + 0.75 * length);
    // Comes with a quarter of the clip left. Had the sound merely carried on, it would end long
    // before the first check below.
    source.Play();
    // Read from the clock instead of computed, since RunUntil may have gone slightly past three
    // quarters.
    double restart = Now();
    RunUntil(restart + length - 2 * Frame);
    EXPECT_TRUE(source.IsPlaying());
    RunUntil(restart + length + Frame);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayback, APitchChangeWhilePlayingStretchesWhatIsLeft)
{
    AudioSource& source = Source("wall");
    double length = *synth::ClipSeconds("wall");
    double start = Now();
    source.Play();
    RunUntil(start + length / 2);
    double changed = Now();
    source.SetPitch(0.5f);
    // What is left at the change takes twice as long at pitch 0.5: a 0.12 s clip changed after
    // 0.06 s ends 0.12 s later, 0.18 s from its start. `changed - start` is the part really
    // played, overshoot included.
    double end = changed + (length - (changed - start)) / 0.5;
    RunUntil(end - 2 * Frame);
    EXPECT_TRUE(source.IsPlaying());
    RunUntil(end + Frame);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayback, AnUnknownClipIsReportedOnceAndStaysSilent)
{
    AudioSource& source = Source("sirens");
    source.Play();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(CountLines(runtime.Log(), "no clip called 'sirens'"), 1);

    // No frame runs between the two Play calls, so "wall" cannot have ended by itself; the silence
    // must come from the failed Play.
    source.clip = "wall";
    source.Play();
    source.clip = "sirens";
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "an unknown clip stops the one that played";
}

TEST_F(AudioPlayback, APitchThatIsNoPositiveNumberIsReportedAndIgnored)
{
    AudioSource& source = Source("wall");
    source.SetPitch(1.5f);
    // NaN compares false with everything, so a test like `pitch <= 0` would let it through, and
    // infinity is greater than zero; each needs a case of its own.
    for (float pitch : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() }) {
        SCOPED_TRACE(pitch);
        long before = CountLines(runtime.Log(), "Audio: pitch");
        source.SetPitch(pitch);
        EXPECT_EQ(source.Pitch(), 1.5f);
        // Every rejected pitch adds a line, unlike the unknown clip, which is reported once
        // however often it is played.
        EXPECT_EQ(CountLines(runtime.Log(), "Audio: pitch"), before + 1);
    }
}

TEST_F(AudioPlayback, AVolumeOutsideZeroToOneIsReportedOnceAndTheClipStillPlays)
{
    for (float volume : { -0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN() }) {
        SCOPED_TRACE(volume);
        AudioSource& source = Source("death");
        long before = CountLines(runtime.Log(), "Audio: volume");
        source.volume = volume;
        source.Play();
        // The frames and the second Play give the report two chances to repeat itself; the count
        // may still rise by only one for this source.
        RunUntil(Now() + 3 * Frame);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_EQ(CountLines(runtime.Log(), "Audio: volume"), before + 1);
    }
}

TEST_F(AudioPlayback, AMissingDeviceIsReportedOnce)
{
    // Asks for the device and plays twice, so a message repeated by either would be counted.
    for (int i = 0; i < 2; ++i) {
        runtime.Audio();
        Source("toggle").Play();
    }
    EXPECT_EQ(CountLines(runtime.Log(), "Audio: no audio device; playing silent"), ExpectNoDevice() ? 1 : 0);
    // OpenAL's own error after a failed open ("Out of Memory", "Invalid Value") is not what happened.
    for (const char* misleading : { "Out of Memory", "Invalid Value", "Invalid Device" })
        EXPECT_EQ(CountLines(runtime.Log(), misleading), 0) << misleading;
}

// Lets the child's summary be checked without a number kept by hand. gtest's total_test_count
// ignores filters, so the figure stays complete even when only some tests run in this process.
int PlaybackTestCount()
{
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < tests.total_test_suite_count(); ++i)
        if (std::string(tests.GetTestSuite(i)->name()) == "AudioPlayback")
            return tests.GetTestSuite(i)->total_test_count();
    return 0;
}

// OpenAL reads its choice of output once per process, so the run without a device is a child process.
TEST(AudioWithoutDevice, PassesThePlaybackTestsSilently)
{
    // The link names the running executable whatever the working directory or argv[0], so the
    // child is this very build.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // No OpenAL driver has this name, so the child finds no output. The filter is essential:
    // without it the child would run this test too and start a child of its own, without end.
    // Sending stderr into the pipe puts all the child's messages into the failure text.
    std::string command = "ALSOFT_DRIVERS=brimoza-no-such-output " + std::string(NoDeviceVariable) + "=1 '" + self
        + "' --gtest_filter='AudioPlayback.*' 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr) << command;
    std::string output;
    std::vector<char> chunk(4096);
    // Read until the child closes its end: pclose shuts the pipe, and a child still writing would
    // be cut off.
    while (std::size_t read = std::fread(chunk.data(), 1, chunk.size(), child))
        output.append(chunk.data(), read);
    int status = pclose(child);

    // pclose returns a wait status, not an exit code. A child ended by a signal has no exit code
    // to read, so this comes first.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // An exit code of 0 would also fit a child whose filter matched fewer tests; the summary shows
    // that the full number ran and passed.
    EXPECT_TRUE(Contains(output, "[  PASSED  ] " + std::to_string(PlaybackTestCount()) + " tests")) << output;
}

TEST(AudioClips, EachClipHasItsLengthAndSoundsCleanly)
{
    struct Case {
        const char* clip;
        double shortest;
        double longest;
        bool loops;
    };
    for (const Case& test : { Case { "music", 8, 16, true }, Case { "collect", 0.3, 0.5, false }, Case { "wall", 0.08, 0.16, false },
             Case { "death", 0.45, 0.75, false }, Case { "toggle", 0.05, 0.11, false } }) {
        SCOPED_TRACE(test.clip);
        std::optional<double> seconds = synth::ClipSeconds(test.clip);
        ASSERT_TRUE(seconds);
        EXPECT_GE(*seconds, test.shortest);
        EXPECT_LE(*seconds, test.longest);

        std::vector<std::int16_t> samples = synth::Render(test.clip);
        // The playback tests reckon time by ClipSeconds while the sound comes from Render, so the
        // two must agree to the sample. Rounding absorbs floating-point error: at a rate of 44100,
        // 0.1 s is 4410 samples even if the product comes out a hair below.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::lround(*seconds * synth::SampleRate)));
        int peak = 0;
        // Widened to int before abs, as the magnitude of -32768 does not fit in 16 bits.
        for (std::int16_t sample : samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        // Integer division puts the limits at 10922 and 31128, both exclusive.
        EXPECT_GT(peak, 32767 / 3) << "too quiet";
        EXPECT_LT(peak, 32767 * 95 / 100) << "clipping";

        int first = samples.front();
        int last = samples.back();
        if (test.loops) {
            // Seamless: the jump from the last sample back to the first is no larger than the steps around it.
            int largestStep = 0;
            // Covers the 49 steps among the first 50 samples and the 49 among the last 50; i = 1
            // takes the first two samples and the last two.
            for (std::size_t i = 1; i < 50; ++i) {
                largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
                largestStep = std::max(largestStep, std::abs(samples[samples.size() - i] - samples[samples.size() - i - 1]));
            }
            EXPECT_LE(std::abs(first - last), largestStep);
        } else {
            // Starts and ends at rest, so it does not click.
            EXPECT_LT(std::abs(first), 32767 / 100);
            // The limit comes to 327, about one percent of full scale.
            EXPECT_LT(std::abs(last), 32767 / 100);
        }
    }
}

TEST(AudioClips, ANameThatIsNoClipHasNoLengthAndNoSamples)
{
    // Tests whether the optional holds anything: a length of zero would count as present and fail
    // here.
    EXPECT_FALSE(synth::ClipSeconds("sirens"));
    EXPECT_TRUE(synth::Render("sirens").empty());
    EXPECT_FALSE(synth::ClipSeconds(""));
}

// The share of a signal's energy that lies above `cutoff` Hz, from a Hann-windowed spectrum.
double EnergyAbove(std::vector<float> signal, double rate, double cutoff)
{
    // The transform below works by halving, so it needs a power of two. The signal fills the front
    // and the remaining bins stay zero: 3000 samples give 4096 bins.
    std::size_t size = 1;
    while (size < signal.size())
        size *= 2;
    std::vector<std::complex<double>> bins(size);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // Rises from 0 to 1 in the middle and falls back again, over the signal's length and not
        // the padded size. Without this taper the abrupt ends would smear energy across the whole
        // spectrum and hide the tiny share being measured.
        double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(signal.size()));
        bins[i] = signal[i] * window;
    }
    // Moves each value to the index with its bits reversed, the order the in-place passes below
    // need. `j` counts along with `i` but carries from the top bit down: for size 8, i = 1, 2, 3
    // gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(bins[i], bins[j]);
    }
    // Each pass joins neighbouring spectra of length / 2 into one of `length`, from pairs up to
    // the whole signal. `step` is the rotation between successive bins; for length 4 it is -i.
    for (std::size_t length = 2; length <= size; length *= 2) {
        std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < size; start += length) {
            std::complex<double> turn = 1;
            for (std::size_t k = 0; k < length / 2; ++k, turn *= step) {
                // Both inputs are copied first, since the two results overwrite them.
                std::complex<double> even = bins[start + k], odd = bins[start + k + length / 2] * turn;
                bins[start + k] = even + odd;
                bins[start + k + length / 2] = even - odd;
            }
        }
    }
    double total = 0, above = 0;
    // Bin 0 is the constant offset, which is no sound, and the upper half of a real signal's
    // spectrum only mirrors the lower.
    for (std::size_t k = 1; k < size / 2; ++k) {
        double energy = std::norm(bins[k]);
        total += energy;
        // Bin k stands for k * rate / size Hz: at 48000 Hz with 65536 bins, 15 kHz is bin 20480,
        // so counting begins at 20481.
        if (static_cast<double>(k) * rate / static_cast<double>(size) > cutoff)
            above += energy;
    }
    // Silence has no energy to share out, so it counts as 0 instead of dividing by zero.
    return total > 0 ? above / total : 0;
}

// A clip as a player hears it: played at `pitch` through OpenAL Soft's own mixer into memory, at
// `rate` samples a second. None when this OpenAL cannot mix into memory.
std::optional<std::vector<float>> Mixed(const std::string& clip, float pitch, int rate)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return std::nullopt;
    // Extension functions have to be fetched by name at run time; the null device asks the library
    // itself, as none is open yet.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device || !render)
        return std::nullopt;
    // Pairs of name and value, ended by 0. A loopback device has no hardware to take a format
    // from, so the context must state it; rendering then writes interleaved stereo floats, two for
    // each frame.
    const ALCint attributes[] = { ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, 0 };
    ALCcontext* context = alcCreateContext(device, attributes);
    // Kept so it can be put back: the current context belongs to the whole process, and the al
    // calls below act on whichever one is current.
    ALCcontext* before = alcGetCurrentContext();
    alcMakeContextCurrent(context);
    std::vector<std::int16_t> samples = synth::Render(clip);
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes, two for each 16-bit sample.
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * 2), synth::SampleRate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_PITCH, pitch);
    alSourcePlay(source);
    // Output frames the clip fills: 4410 samples at 44100 Hz and pitch 0.5 last 0.2 s, which is
    // 9600 frames at 48000.
    auto frames = static_cast<std::size_t>(static_cast<double>(samples.size()) / synth::SampleRate / pitch * rate);
    std::vector<float> stereo(frames * 2);
    // A loopback device mixes only when asked, so the whole clip is made at once, without waiting
    // for it to play.
    render(device, stereo.data(), static_cast<ALCsizei>(frames));
    // The order matters: a buffer cannot be deleted while a source uses it, the context must not
    // be current when destroyed, and the device has to outlive its context.
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(before);
    alcDestroyContext(context);
    alcCloseDevice(device);
    std::vector<float> left(frames);
    for (std::size_t i = 0; i < frames; ++i)
        left[i] = stereo[2 * i];
    return left;
}

// The clips hold nothing above 12 kHz; what the mixer makes of them on a 48 kHz output must not
// either: no faint whistle near 20 kHz.
TEST(AudioClips, NoClipSoundsAboveItsBandThroughTheMixer)
{
    struct Case {
        const char* clip;
        float pitch;
    };
    for (const Case& test : { Case { "music", 1 }, Case { "collect", 1 }, Case { "wall", 1 }, Case { "wall", 0.5f }, Case { "death", 1 },
             Case { "toggle", 1 } }) {
        SCOPED_TRACE(std::string(test.clip) + " at pitch " + std::to_string(test.pitch));
        std::optional<std::vector<float>> heard = Mixed(test.clip, test.pitch, 48000);
        if (!heard)
            GTEST_SKIP() << "this OpenAL cannot mix into memory";
        // 15 kHz leaves room above the clips' 12 kHz for a filter's slope. The share allowed is
        // one part in 100,000, or 50 dB below the whole.
        EXPECT_LT(EnergyAbove(*heard, 48000, 15000), 1e-5);
    }
}

}
}
