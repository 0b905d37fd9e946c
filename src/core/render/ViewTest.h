#pragma once
// Tells an object when its sprite leaves the main camera's view, so the game can react to the ball
// flying off the screen. Geometry only: it needs no window and no renderer.
//
// At the end of every frame each sprite renderer that was in view at the end of the last frame and is
// not now makes the components of its object hear OnLeftView once. Out of view means outside the
// camera's rectangle, the renderer's `visible` flag off, its object hidden or destroyed, or no camera
// left at all. Those objects are hidden or destroyed, and their components hear the hook all the same:
// a destroyed object is still whole here, as objects are freed only after this test. An object hears
// it once however many of its sprites left together; one whose sprite was never in view never hears it.
// Only objects with a component that overrides OnLeftView are looked at, from the first test after
// such a component joined them: a listener added later hears its sprite leave from the next frame on.
#include "core/Runtime.h"
#include <cstdint>
#include <vector>

namespace brimoza {

class SpriteRenderer;

class ViewTest : public FrameSystem {
public:
    explicit ViewTest(Runtime& runtime)
        : m_runtime(runtime)
    {
    }

    void AtFrameEnd() override;
    // Only a sprite that was in view at the last test can be heard leaving it.
    double QuietFor() const override;
    // Every renderer takes part from the moment it wakes.
    void Track(SpriteRenderer& renderer);

private:
    bool DeliverLeaving();
    void FindListeners();

    Runtime& m_runtime;
    std::vector<Handle<SpriteRenderer>> m_renderers;
    std::vector<Handle<SpriteRenderer>> m_listeners;
    static constexpr std::uint64_t NotFound = ~std::uint64_t { 0 };
    std::uint64_t m_listenersFoundAt { NotFound };
};

}
