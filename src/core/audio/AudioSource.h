#pragma once
// Plays one of the game's clips (the names are in Synth.cpp) from an object. Whether it is playing
// follows the runtime's real-time clock, not OpenAL, so the game on the virtual clock, on a machine
// without sound and on a speaker all agree on when a sound ends. Hiding the object lets a sound ring
// out; destroying it cuts it off.
#include "core/Component.h"
#include <memory>
#include <string>

namespace brimoza {

class AudioDevice;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    std::string clip;
    bool loops { false };   // taken when the clip starts
    float volume { 1 };     // from 0 to 1, followed while the clip plays

    // From the clip's beginning, also when it is already playing.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // 1 plays the clip as made; 2 an octave higher, in half the time.
    void SetPitch(float pitch);
    float Pitch() const { return m_pitch; }

    void OnFrame() override;
    // OpenAL plays on by itself: a frame has work when the volume changed, and when a clip has
    // played out, to let the output pause.
    double QuietFor() const override;

private:
    double Now() const;
    std::string Where() const;
    void ReportUnknownClip();
    bool IsVolumeFollowed() const;
    void FollowVolume();
    bool PrepareSource();
    void PlayOnDevice();
    void LetRingOut();

    float m_pitch { 1 };
    bool m_playing { false };
    bool m_playingLoop { false };
    double m_endsAt { 0 };   // real time at which a clip that does not loop has played out
    float m_followedVolume { 1 };
    float m_gain { 1 };
    std::string m_reportedUnknownClip;
    std::shared_ptr<AudioDevice> m_device;
    // OpenAL's name for the source, an ALuint: held as the type it stands for, so that OpenAL's
    // headers stay inside core/audio instead of reaching every file that plays a sound.
    unsigned int m_source { 0 };
    bool m_sourceRefused { false };
    // Started on the output and not yet seen to have stopped there.
    bool m_ringing { false };
};

}
