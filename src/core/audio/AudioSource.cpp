/*
 * Starts, stops and follows one clip on one OpenAL source, keeping two separate views of it. The
 * clock view (m_playing, m_playingLoop, m_endsAt) answers whether the clip plays and works without
 * any device; the output view (m_source, m_ringing) tracks what OpenAL may still be sounding. Play
 * sets the clock view first and then tries the device, so a refused source changes nothing in what
 * IsPlaying reports. OnFrame carries volume changes over and, once the clock says a clip is over,
 * polls OpenAL until the device may pause.
 */
#include "core/audio/AudioSource.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/audio/AudioDevice.h"
#include "core/audio/Synth.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <type_traits>

namespace brimoza {

static_assert(std::is_same_v<ALuint, unsigned int>, "AudioSource.h holds a source's name as the type ALuint stands for");

namespace {

std::string Number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

}

AudioSource::~AudioSource()
{
    if (!m_source)
        return;
    // A nonzero m_source implies m_device is set, because PrepareSource takes the device before it
    // makes a source. Deleting leaves the number in m_source, so Forget can still be given it.
    alDeleteSources(1, &m_source);
    m_device->Forget(m_source);
    m_device->PauseIfSilent();
}

void AudioSource::Play()
{
    std::optional<double> seconds = synth::ClipSeconds(clip);
    if (!seconds) {
        ReportUnknownClip();
        // An unknown name also ends whatever clip this source was playing before.
        Stop();
        return;
    }
    m_playing = true;
    m_playingLoop = loops;
    // A clip of 0.4 s at pitch 2 ends 0.2 s from now.
    m_endsAt = Now() + *seconds / m_pitch;
    FollowVolume();
    PlayOnDevice();
}

void AudioSource::Stop()
{
    m_playing = false;
    if (!m_source)
        return;
    alSourceStop(m_source);
    m_device->FailedWhile("stopping " + Where());
    m_ringing = false;
    m_device->PauseIfSilent();
}

bool AudioSource::IsPlaying() const { return m_playing && (m_playingLoop || Now() < m_endsAt); }

void AudioSource::SetPitch(float pitch)
{
    if (!std::isfinite(pitch) || pitch <= 0) {
        World().Log().Write("Audio: pitch " + Number(pitch) + " for " + Where() + " is not a positive number; keeping "
            + Number(m_pitch));
        return;
    }
    // What is left of the clip now plays at the new speed.
    if (IsPlaying() && !m_playingLoop)
        m_endsAt = Now() + (m_endsAt - Now()) * m_pitch / pitch;
    m_pitch = pitch;
    if (!m_source)
        return;
    alSourcef(m_source, AL_PITCH, m_pitch);
    m_device->FailedWhile("changing the pitch of " + Where());
}

void AudioSource::OnFrame()
{
    FollowVolume();
    if (m_ringing && !IsPlaying())
        LetRingOut();
}

// The game's clock may end a clip a little before the output has played all of it.
void AudioSource::LetRingOut()
{
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // A failed query counts as stopped; otherwise m_ringing could stay set and QuietFor would keep
    // returning 0.
    if (!m_device->FailedWhile("asking whether " + Where() + " still plays") && state == AL_PLAYING)
        return;
    m_ringing = false;
    m_device->PauseIfSilent();
}

double AudioSource::QuietFor() const
{
    if (!IsVolumeFollowed())
        return 0;
    if (IsPlaying())
        return m_playingLoop ? QuietForever : std::max(0.0, m_endsAt - Now());
    // Until the output has played the clip out, and may be paused.
    return m_ringing ? 0 : QuietForever;
}

double AudioSource::Now() const { return World().clock.realTime; }

std::string AudioSource::Where() const { return "'" + clip + "' on '" + Owner().name + "'"; }

void AudioSource::ReportUnknownClip()
{
    if (clip == m_reportedUnknownClip)
        return;
    m_reportedUnknownClip = clip;
    World().Log().Write("Audio: no clip called '" + clip + "' on '" + Owner().name + "' (the clips are " + synth::ClipNames()
        + "); it stays silent");
}

// Compared bit for bit, so that a volume that is not a number is reported once, not every frame.
bool AudioSource::IsVolumeFollowed() const
{
    return std::bit_cast<std::uint32_t>(volume) == std::bit_cast<std::uint32_t>(m_followedVolume);
}

void AudioSource::FollowVolume()
{
    if (IsVolumeFollowed())
        return;
    // The raw volume is kept, not the clamped one: 1.5 plays at 1 but still matches on the next
    // frame, so it is logged once.
    m_followedVolume = volume;
    m_gain = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
    if (m_gain != volume)
        World().Log().Write("Audio: volume " + Number(volume) + " for " + Where() + " is not between 0 and 1; playing at "
            + Number(m_gain));
    if (!m_source)
        return;
    alSourcef(m_source, AL_GAIN, m_gain);
    m_device->FailedWhile("changing the volume of " + Where());
}

bool AudioSource::PrepareSource()
{
    if (m_source)
        return true;
    if (!m_device)
        m_device = World().Audio().shared_from_this();
    if (!m_device->HasSound() || m_sourceRefused)
        return false;
    alGenSources(1, &m_source);
    if (m_device->FailedWhile("making a source for " + Where() + ", which plays silently")) {
        m_source = 0;
        // Remembered so that later plays neither ask OpenAL again nor repeat the message.
        m_sourceRefused = true;
        return false;
    }
    m_device->Track(m_source);
    return true;
}

void AudioSource::PlayOnDevice()
{
    if (!PrepareSource())
        return;
    ALuint buffer = m_device->Buffer(clip);
    // OpenAL swaps the buffer of a stopped source only.
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(m_source, AL_LOOPING, m_playingLoop ? AL_TRUE : AL_FALSE);
    alSourcef(m_source, AL_PITCH, m_pitch);
    alSourcef(m_source, AL_GAIN, m_gain);
    m_device->Resume();
    alSourcePlay(m_source);
    m_ringing = !m_device->FailedWhile("playing " + Where());
}

}
