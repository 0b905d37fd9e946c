#pragma once
// Teaches the first level: a hand over the playfield until the launch, then the end of the attempt
// explained in the information panel. Enabled on the first three levels, and on any level while the
// player has not finished the tutorial.
#include "core/Component.h"

namespace brimoza {

class Tutorial final : public Component {
public:
    bool Enabled { true };
    Handle<Entity> Hand;
    Handle<Entity> aimText;   // how to aim, in words; shown and hidden with the hand

    static Tutorial* Instance();

    bool IsEnabled() const { return Enabled; }
    // Writing false hides the hand and stores the tutorial as finished; `Enabled` stays as it is.
    void IsEnabled(bool value);
    void SetPhase(int Phase);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void ShowHand(bool shown);

    bool m_tutorialRun { false };   // a first run or a replay of the tutorial when this level began
    bool m_closingMessageShown { false };
    Routine WaitAndShowPhase3();
};

}
