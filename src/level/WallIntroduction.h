#pragma once
// The outline that marks a kind of wall the player meets for the first time. It pulses while the
// player looks and aims, and goes once the ball is launched, so that it never hides the flight.
#include "core/Component.h"

namespace brimoza {

class WallIntroduction final : public Component {
public:
    static constexpr double PulsesPerSecond = 1.2;
    // Off for a player who asked for less motion: the outline stays, at full strength and still.
    bool pulses { true };

    void OnFrame() override;

private:
    double m_shownFor { 0 };
};

}
