#pragma once
// Background music and the four effects, with their two switches kept in the store. Lives in the boot
// scene and survives every scene change, so the music plays on across them.
#include "core/Component.h"
#include "core/audio/AudioSource.h"

namespace brimoza {

class SoundManager : public Component {
public:
    Handle<AudioSource> musicSource;
    Handle<AudioSource> CollectSound;
    Handle<AudioSource> WallCollisionSound;
    Handle<AudioSource> BallDeathSound;
    Handle<AudioSource> ToggleWallSound;

    static constexpr const char* SOUND = "sound";
    static constexpr const char* MUSIC = "music";

    bool Sound { true };

    static SoundManager* Instance();

    bool SoundState() const;
    bool MusicState() const;
    void ToggleMusic();
    void ToggleSound();
    // Takes up the stored switches again after something other than the toggles changed them (an
    // imported progress code): the effects follow the sound switch, the music starts or stops.
    void FollowStoredSwitches();
    void PlayCollectSound();
    void PlayDeathSound();
    void PlayWallCollisionSound(float pitch);
    void PlayToggleWallSound();

    void OnFirstFrame() override;
};

}
