#include "level/RestartSuggestion.h"
#include "core/Instance.h"
#include "level/BallController.h"
#include "level/GateController.h"
#include "level/LevelController.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimoza {

namespace {
constexpr double PulsesPerSecond = 1.5;
constexpr float PulseGrowth = 0.15f;
}

RestartSuggestion* RestartSuggestion::Instance() { return FindInstance<RestartSuggestion>(); }

// The walls stand from the level's start; one that breaks is gone with its count at zero.
void RestartSuggestion::OnFirstFrame()
{
    for (Entity* wall : World().FindAllTagged("Wall"))
        if (Wall* counted = wall->Get<Wall>())
            m_walls.push_back(HandleTo(counted));
}

bool RestartSuggestion::BallInFlight() const
{
    LevelController* level = LevelController::Instance();
    BallController* ball = BallController::Instance();
    return level && !level->HasOutcome() && !level->IsPaused && ball && ball->rotateBall;
}

// What the player sees counted: the numbers on the gate and on the walls. A hit after the gate has
// opened, or on a wall that never breaks, changes none of them.
int RestartSuggestion::ShownCounts() const
{
    GateController* gate = GateController::Instance();
    int counts = gate ? std::max(0, gate->TotalCollisions) : 0;
    for (const Handle<Wall>& handle : m_walls)
        if (Wall* wall = handle.Get())
            counts += std::max(0, wall->TotalCollistions);
    return counts;
}

void RestartSuggestion::OnFrame()
{
    Entity* restart = RestartButton.Get();
    // A speed run has no restart button on its bar, and a restart there would begin the whole run
    // again: it is not suggested.
    if (!BallInFlight() || !restart || !restart->IsShown()) {
        Show(false);
        return;
    }
    int counts = ShownCounts();
    if (counts != m_lastCounts) {
        m_lastCounts = counts;
        m_quietSeconds = 0;
    } else {
        m_quietSeconds += World().clock.gameDelta;
    }
    Show(m_quietSeconds >= QuietFlightSeconds);
    if (m_shown && pulses)
        Pulse();
}

void RestartSuggestion::Show(bool suggest)
{
    if (suggest == m_shown)
        return;
    m_shown = suggest;
    if (Entity* words = caption.Get())
        words->SetShown(suggest);
    if (!suggest)
        if (Entity* restart = RestartButton.Get())
            restart->SetScale({ 1, 1, 1 });
}

void RestartSuggestion::Pulse()
{
    Entity* restart = RestartButton.Get();
    if (!restart)
        return;
    double phase = 2 * std::numbers::pi * PulsesPerSecond * (m_quietSeconds - QuietFlightSeconds);
    float scale = 1 + PulseGrowth * static_cast<float>(0.5 - 0.5 * std::cos(phase));
    restart->SetScale({ scale, scale, 1 });
}

}
