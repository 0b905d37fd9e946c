#pragma once
// The exit gate: shows the wall hits the level still needs, counts them down, opens at zero and then
// takes the ball in to complete the level.
#include "core/Animator.h"
#include "core/Colour.h"
#include "core/Component.h"
#include "core/ui/Label.h"

namespace brimoza {

class GateController : public Component {
public:
    Handle<Label> RemainingText;
    int TotalCollisions { 0 };
    Colour DarkColor { colours::Black };
    Handle<Animator> animator;

    static GateController* Instance();

    void RemoveOneCollision();
    void Invisible(bool state);
    void Open();
    void Close();

    void OnFirstFrame() override;
    void OnAreaEntered(Entity& other) override;

private:
    Routine OpenGateWithDelay(float seconds);
};

}
