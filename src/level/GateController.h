#pragma once
// The exit gate: shows the wall hits the level still needs, counts them down, opens at zero and then
// takes the ball in to complete the level.
#include "core/Animator.h"
#include "core/Colour.h"
#include "core/Component.h"
#include "core/render/ParticleEffect.h"
#include "core/ui/Label.h"

namespace brimoza {

class GateController final : public Component {
public:
    Handle<Label> RemainingText;
    int TotalCollisions { 0 };
    Colour DarkColor { colours::Black };
    Handle<Animator> animator;
    // Scene content: a burst played when the gate turns open. An animator on `RemainingText` gets
    // the trigger "Pulse" each time the shown count drops.
    Handle<ParticleEffect> openParticleSystem;

    static GateController* Instance();

    void RemoveOneCollision();
    void Invisible(bool state);
    void Open();
    void Close();

    void OnFirstFrame() override;
    void OnAreaEntered(Entity& other) override;

private:
    Routine OpenGateWithDelay(float seconds);
    void ShowCount(const std::string& text);
    bool m_looksOpen { false };
};

}
