#pragma once
// The game ships no sound files: every clip is computed here as 16-bit mono PCM. A clip's length is
// known without rendering it, so a silent run never pays for the music.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimoza::synth {

// The rate of a common output: at pitch 1 a clip reaches the speaker without being resampled, and
// wherever it is, the mixer's images of the clip's band lie far above hearing.
inline constexpr int SampleRate = 44100;

// Seconds a clip lasts at pitch 1; none for a name that is no clip.
std::optional<double> ClipSeconds(std::string_view clip);

// The clip's samples; empty for a name that is no clip.
std::vector<std::int16_t> Render(std::string_view clip);

// The clip names, comma separated, for messages about a name that is no clip.
std::string ClipNames();

}
