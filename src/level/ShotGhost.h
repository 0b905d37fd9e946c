#pragma once
// The ghost of a missed shot: while the player flies a ball, it notes where the ball goes; when the
// flight fails (outside a speed run, whose runs it would make easier), the next try of the level
// shows that path faintly, so that the player can move the aim a little. It goes at the launch and
// when the player leaves the level. It only looks at the ball; nothing that flies takes it in.
#include "core/Component.h"
#include "core/Entity.h"
#include "core/Template.h"
#include "core/Vector.h"
#include <cstddef>
#include <vector>

namespace brimoza {

class ShotGhost final : public Component {
public:
    Template dotTemplate;               // one faint dot of the path
    Handle<Entity> hintPath;            // holds the dots; shown only while there is a path to show
    std::vector<Handle<Entity>> dots;   // the path shown, in flight order

    // Closer would draw a line of overlapping dots; further apart the bends of a bounce blur.
    static constexpr float Spacing = 0.18f;
    // The first part of a flight is what an aim is adjusted on; a ball that circled for long is cut.
    static constexpr std::size_t MostPoints = 400;

    static ShotGhost* Instance();

    void Launched();
    void Missed();
    bool Shows() const { return !dots.empty(); }

    void OnFirstFrame() override;
    void OnLateStep() override;

private:
    void Clear();

    bool m_flying { false };
    std::vector<Vec2> m_path;
};

}
