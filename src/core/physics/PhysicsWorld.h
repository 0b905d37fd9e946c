#pragma once
// The one physics world of a runtime, stepped after every fixed step's component work. Each step:
//  1. bodies and colliders catch up with the game: hidden or destroyed objects drop out, changed
//     settings and switched colliders are remade, bodies whose object game code moved are put there;
//  2. one step of exactly Clock::FixedStep with fixed solver iterations;
//  3. dynamic bodies move their objects;
//  4. the contacts and area crossings the step buffered reach the objects' components.
// Game code never runs inside the physics engine, so handlers may destroy, hide, spawn and switch
// colliders. Bodies are kept and caught up in the order they were made, each with its colliders in
// the order they joined it, so the same scene built the same way flies the same way on every run,
// whatever the frame rate.
#include "core/Runtime.h"
#include "core/Vector.h"
#include <cstdint>
#include <memory>
#include <vector>

class b2World;

namespace brimoza {

class ContactBuffer;
class RigidBody;

class PhysicsWorld : public FrameSystem, public std::enable_shared_from_this<PhysicsWorld> {
public:
    static constexpr int VelocityIterations = 8;
    static constexpr int PositionIterations = 3;

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // None by default: the game's bodies fly straight.
    void SetGravity(Vec2 gravity);
    std::uint64_t StepCount() const { return m_steps; }

    void AfterFixedStep() override;
    // A world with bodies steps them every fixed step; one left without any (the menu after a
    // level) has nothing to do.
    double QuietFor() const override { return m_bodies.empty() ? QuietForever : 0; }

    // For the physics components.
    b2World& Engine() { return *m_engine; }
    void Add(RigidBody& body) { m_bodies.push_back(&body); }
    void Remove(RigidBody& body);

private:
    Runtime& m_runtime;
    // Declared before the engine, which calls it, so that it outlives the engine.
    std::unique_ptr<ContactBuffer> m_contacts;
    std::unique_ptr<b2World> m_engine;
    std::vector<RigidBody*> m_bodies;
    std::uint64_t m_steps { 0 };
};

}
