#pragma once
// The face that pops up when a level ends: happy faces and sad faces each run through their own fixed
// cycle, whose place is kept in the store so that consecutive endings show different faces.
#include "core/Animator.h"
#include "core/Component.h"
#include "core/Entity.h"
#include "core/render/Sprite.h"
#include "core/render/SpriteRenderer.h"
#include <vector>

namespace brimoza {

class AnimatedEmoji : public Component {
public:
    std::vector<Sprite> Sprites;   // 0 to 5 sad, 6 to 10 happy
    Handle<SpriteRenderer> PopUpEmoji;
    Handle<Animator> animator;
    bool IsPlayed { false };

    static constexpr const char* POP_UP = "PopUp";
    static constexpr const char* EMOJI_INDEX = "EmojiIndex";
    static constexpr const char* HAPPY_EMOJI = "HappyEmoji";
    static constexpr const char* SAD_EMOHI = "SadEmoji";

    void PlayHappyAnimation(bool Happy);
    void DisableObject() { Owner().Hide(); }

    void OnCreated() override { animator = HandleTo(Owner().Get<Animator>()); }

private:
    int LastHappyEmoji() const;
    void LastHappyEmoji(int value);
    int LastSadEmoji() const;
    void LastSadEmoji(int value);
};

}
