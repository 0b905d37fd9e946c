/*
 * Two switches are kept in the store as 1 or 0, and sounds are started or held back to match.
 * Effects consult the member Sound rather than the store, so code that changes the stored value
 * has to bring Sound in line, as ToggleSound and FollowStoredSwitches do. Music has no such copy:
 * the source itself tells whether it is playing.
 */
#include "audio/SoundManager.h"
#include "core/Instance.h"
#include "core/store/KeyValueStore.h"

namespace brimoza {

namespace {
void PlayIfThere(const Handle<AudioSource>& source)
{
    if (AudioSource* live = source.Get())
        live->Play();
}
}

SoundManager* SoundManager::Instance() { return FindInstance<SoundManager>(); }

bool SoundManager::SoundState() const { return World().Store().GetInt(SOUND, 0) == 1; }

bool SoundManager::MusicState() const { return World().Store().GetInt(MUSIC, 0) == 1; }

void SoundManager::OnFirstFrame()
{
    KeyValueStore& store = World().Store();
    World().KeepAlive(Owner());
    // HasKey separates "never set" from "off", since MusicState reads a missing key as 0. Without
    // it a first run would start silent.
    if (!store.HasKey(MUSIC)) {
        store.SetInt(MUSIC, 1);
        PlayIfThere(musicSource);
    } else if (MusicState()) {
        PlayIfThere(musicSource);
    }
    if (store.HasKey(SOUND)) {
        Sound = SoundState();
    } else {
        store.SetInt(SOUND, 1);
        Sound = true;
    }
}

// Follows whether the music is playing, not the stored value.
void SoundManager::ToggleMusic()
{
    AudioSource* music = musicSource.Get();
    if (music && music->IsPlaying()) {
        music->Stop();
        World().Store().SetInt(MUSIC, 0);
    } else {
        PlayIfThere(musicSource);
        World().Store().SetInt(MUSIC, 1);
    }
}

// The click is heard both ways: before effects go off, and after they come on.
void SoundManager::ToggleSound()
{
    if (SoundState()) {
        // PlayToggleWallSound tests Sound, so it must run before the flag is cleared here, and
        // after it is set in the other branch.
        PlayToggleWallSound();
        Sound = false;
        World().Store().SetInt(SOUND, 0);
    } else {
        Sound = true;
        World().Store().SetInt(SOUND, 1);
        PlayToggleWallSound();
    }
}

void SoundManager::FollowStoredSwitches()
{
    Sound = SoundState();
    AudioSource* music = musicSource.Get();
    if (!music)
        return;
    // Acts only on a difference, so music that is already playing is not started again.
    if (MusicState() && !music->IsPlaying())
        music->Play();
    else if (!MusicState() && music->IsPlaying())
        music->Stop();
}

void SoundManager::PlayCollectSound()
{
    if (Sound)
        PlayIfThere(CollectSound);
}

void SoundManager::PlayDeathSound()
{
    if (Sound)
        PlayIfThere(BallDeathSound);
}

void SoundManager::PlayWallCollisionSound(float pitch)
{
    if (!Sound)
        return;
    if (AudioSource* wall = WallCollisionSound.Get()) {
        wall->SetPitch(pitch);
        wall->Play();
    }
}

void SoundManager::PlayToggleWallSound()
{
    if (Sound)
        PlayIfThere(ToggleWallSound);
}

}
