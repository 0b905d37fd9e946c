#pragma once
// Suggests a restart when a flight has stopped counting: some angles leave the ball bouncing for good
// without a wall or the gate counting down any more. After a while of such a flight the restart
// button pulses and a few words beside it say why; the next count takes both away. It only suggests:
// the level goes on for as long as the player lets it.
#include "core/Component.h"
#include "level/Wall.h"
#include <vector>

namespace brimoza {

class RestartSuggestion final : public Component {
public:
    Handle<Entity> RestartButton;
    Handle<Entity> caption;
    // Off for a player who asked for less motion: the words show beside a still button.
    bool pulses { true };

    // Game seconds of flight with nothing counted before the suggestion shows: longer than any
    // bounce across the level takes, short enough that a player still watching has not given up.
    static constexpr double QuietFlightSeconds = 7;

    static RestartSuggestion* Instance();
    bool IsShown() const { return m_shown; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool BallInFlight() const;
    int ShownCounts() const;
    void Show(bool suggest);
    void Pulse();

    std::vector<Handle<Wall>> m_walls;
    int m_lastCounts { -1 };
    double m_quietSeconds { 0 };
    bool m_shown { false };
};

}
