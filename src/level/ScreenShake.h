#pragma once
// The level's camera shakes briefly and gently when the ball hits a killer wall. It moves only the
// picture (the camera's shake), never what the camera sees, so no flight and no view test changes.
// It runs on real time, so it settles even when the level has stopped the game.
#include "core/Component.h"

namespace brimoza {

class ScreenShake : public Component {
public:
    float amplitude { 0.12f };   // world units at the start; it dies away from there
    float duration { 0.4f };     // real seconds

    void Shake();
    bool IsShaking() const { return m_elapsed < duration; }

    void OnFrame() override;

private:
    double m_elapsed { 1e9 };
};

}
