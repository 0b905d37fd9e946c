#include "level/AnimatedEmoji.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/store/KeyValueStore.h"
#include <algorithm>
#include <climits>

namespace brimoza {

int AnimatedEmoji::LastHappyEmoji() const { return World().Store().GetInt(HAPPY_EMOJI, 6); }

void AnimatedEmoji::LastHappyEmoji(int value) { World().Store().SetInt(HAPPY_EMOJI, value >= 6 && value <= 10 ? value : 6); }

int AnimatedEmoji::LastSadEmoji() const { return World().Store().GetInt(SAD_EMOHI, 0); }

void AnimatedEmoji::LastSadEmoji(int value) { World().Store().SetInt(SAD_EMOHI, value >= 0 && value <= 5 ? value : 0); }

void AnimatedEmoji::PlayHappyAnimation(bool Happy)
{
    if (IsPlayed)
        return;
    IsPlayed = true;
    int index = Happy ? LastHappyEmoji() : LastSadEmoji();
    // A place at int's end is outside either cycle and is stored as the cycle's start.
    int following = std::min(index, INT_MAX - 1) + 1;
    if (Happy)
        LastHappyEmoji(following);
    else
        LastSadEmoji(following);
    // A stored place outside its cycle (written by hand) shows the cycle's first face.
    if (index < 0 || index >= static_cast<int>(Sprites.size()))
        index = Happy ? 6 : 0;
    if (SpriteRenderer* face = PopUpEmoji.Get(); face && index < static_cast<int>(Sprites.size()))
        face->sprite = Sprites[index];
    if (Animator* live = animator.Get()) {
        live->SetInteger(EMOJI_INDEX, index);
        live->Fire(POP_UP);
    }
}

}
