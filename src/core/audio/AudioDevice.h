#pragma once
// The sound output: OpenAL Soft's default device with one context, and the clips made for it. A
// machine without a usable device is normal (no sound card, no driver OpenAL can use): the device
// then stays silent, says so once in the log and on standard error, and every source keeps the same
// timing without making a sound. What the sound libraries themselves report goes to the log only.
#include <AL/al.h>
#include <AL/alc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brimoza {

class DebugLog;

class AudioDevice : public std::enable_shared_from_this<AudioDevice> {
public:
    // `open` false makes a silent device without asking OpenAL for anything.
    AudioDevice(DebugLog& log, bool open);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool HasSound() const { return m_context != nullptr; }

    // The clip's OpenAL buffer, synthesized the first time it is asked for; 0 on a silent device, for
    // a name that is no clip, or when OpenAL refused the samples (that is logged).
    ALuint Buffer(const std::string& clip);

    // Whether OpenAL reported an error since the last look; when it did, logs it with what was being
    // done, e.g. "playing 'wall' on 'Ball'".
    bool FailedWhile(const std::string& doing);

    // The output mixes only while a source may be playing: once the music is off and the last sound
    // has rung out, the output is paused, and the mixer's thread with it. Every source the device
    // made is tracked; a source about to play resumes the output, and one that stopped lets it pause
    // when none plays. Where OpenAL cannot pause an output, it mixes on.
    void Track(ALuint source) { m_sources.push_back(source); }
    void Forget(ALuint source);
    void Resume();
    void PauseIfSilent();
    bool IsPaused() const { return m_paused; }

private:
    using DeviceCall = void (*)(ALCdevice*);
    void Open();
    void FindPause();
    bool AnySourcePlaying();
    void SaySilent(const std::string& why);
    void KeepLibraryLines();
    ALuint MakeBuffer(const std::string& clip);

    DebugLog& m_log;
    ALCdevice* m_device { nullptr };
    ALCcontext* m_context { nullptr };
    std::map<std::string, ALuint> m_buffers;
    std::vector<ALuint> m_sources;
    DeviceCall m_pause { nullptr };
    DeviceCall m_resume { nullptr };
    bool m_paused { false };
};

}
