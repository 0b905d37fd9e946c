#include "core/audio/AudioDevice.h"
#include "core/DebugLog.h"
#include "core/Runtime.h"
#include "core/audio/QuietSoundLibraries.h"
#include "core/audio/Synth.h"
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace brimoza {

namespace {

std::string AlcText(ALCdevice* device, ALCenum error)
{
    const ALCchar* text = alcGetString(device, error);
    return text ? text : "unknown error";
}

std::string AlcErrorText(ALCdevice* device) { return AlcText(device, alcGetError(device)); }

// Which outputs OpenAL was told to try, since that is most often why it found none.
std::string DriverChoice()
{
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    return drivers ? std::string("ALSOFT_DRIVERS=") + drivers : std::string("ALSOFT_DRIVERS not set");
}

}

AudioDevice::AudioDevice(DebugLog& log, bool open)
    : m_log(log)
{
    if (open)
        Open();
}

// OpenAL's error after a failed open names whatever its last output driver tripped over ("Out of
// Memory" from ALSA on a machine without a sound card), which is not what happened: say that plainly,
// in one line, also on standard error, where a player who started the game from a terminal looks.
void AudioDevice::Open()
{
    QuietSoundLibraries();
    m_device = alcOpenDevice(nullptr);
    KeepLibraryLines();
    if (!m_device) {
        alcGetError(nullptr);
        SaySilent("OpenAL found no output to open, " + DriverChoice());
        return;
    }
    m_context = alcCreateContext(m_device, nullptr);
    KeepLibraryLines();
    if (m_context && alcMakeContextCurrent(m_context)) {
        FindPause();
        return;
    }
    SaySilent("OpenAL could not start its output: " + AlcErrorText(m_device));
    if (m_context)
        alcDestroyContext(m_context);
    m_context = nullptr;
    alcCloseDevice(m_device);
    m_device = nullptr;
}

void AudioDevice::FindPause()
{
    if (!alcIsExtensionPresent(m_device, "ALC_SOFT_pause_device"))
        return;
    m_pause = reinterpret_cast<DeviceCall>(alcGetProcAddress(m_device, "alcDevicePauseSOFT"));
    m_resume = reinterpret_cast<DeviceCall>(alcGetProcAddress(m_device, "alcDeviceResumeSOFT"));
    if (!m_pause || !m_resume)
        m_pause = m_resume = nullptr;
}

void AudioDevice::Forget(ALuint source) { std::erase(m_sources, source); }

bool AudioDevice::AnySourcePlaying()
{
    for (ALuint source : m_sources) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (FailedWhile("asking whether a source still plays") || state == AL_PLAYING)
            return true;
    }
    return false;
}

void AudioDevice::Resume()
{
    if (!m_paused)
        return;
    m_resume(m_device);
    m_paused = false;
    if (ALCenum error = alcGetError(m_device); error != ALC_NO_ERROR)
        m_log.Write("Audio: OpenAL could not resume its output: " + AlcText(m_device, error));
}

void AudioDevice::PauseIfSilent()
{
    if (!m_pause || m_paused || AnySourcePlaying())
        return;
    m_pause(m_device);
    if (ALCenum error = alcGetError(m_device); error != ALC_NO_ERROR) {
        // Asked again at every sound's end, it would only fail again.
        m_pause = m_resume = nullptr;
        m_log.Write("Audio: OpenAL could not pause its output, which mixes on: " + AlcText(m_device, error));
        return;
    }
    m_paused = true;
}

void AudioDevice::SaySilent(const std::string& why)
{
    std::string line = "Audio: no audio device; playing silent (" + why + ")";
    m_log.Write(line);
    std::cerr << line << '\n';
}

void AudioDevice::KeepLibraryLines()
{
    for (const std::string& line : TakeSoundLibraryLines())
        m_log.Write("Audio: " + line);
}

AudioDevice::~AudioDevice()
{
    if (!m_context)
        return;
    // No source is left: each one keeps the device that made it alive, so buffers go after them.
    for (auto& [clip, buffer] : m_buffers)
        if (buffer)
            alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

ALuint AudioDevice::Buffer(const std::string& clip)
{
    if (!HasSound())
        return 0;
    auto found = m_buffers.find(clip);
    if (found == m_buffers.end())
        found = m_buffers.emplace(clip, MakeBuffer(clip)).first;
    return found->second;
}

ALuint AudioDevice::MakeBuffer(const std::string& clip)
{
    std::vector<std::int16_t> samples = synth::Render(clip);
    if (samples.empty())
        return 0;
    // An error left over from an earlier call is not this clip's.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
        synth::SampleRate);
    if (FailedWhile("loading the clip '" + clip + "', which plays silently")) {
        if (alIsBuffer(buffer))
            alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

bool AudioDevice::FailedWhile(const std::string& doing)
{
    KeepLibraryLines();
    ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return false;
    const ALchar* text = alGetString(error);
    m_log.Write("Audio: OpenAL error (" + std::string(text ? text : "unknown error") + ") " + doing);
    return true;
}

AudioDevice& Runtime::Audio()
{
    if (!m_audio) {
        // Headless nobody listens: OpenAL's null output keeps the real sound path and its timing
        // without probing for sound servers, which takes tens of milliseconds and fills standard
        // error with driver complaints. An output chosen in the environment still wins.
        if (m_config.headless && m_config.sound)
            setenv("ALSOFT_DRIVERS", "null", 0);
        m_audio = std::make_shared<AudioDevice>(m_log, m_config.sound);
    }
    return *m_audio;
}

}
