#pragma once
// A rigid body for its object. It is made when the component wakes, from the object's world position
// and rotation, drops out of the world while the object is hidden and goes with the component.
// Dynamic bodies move their object after each step; static and kinematic ones follow it: game code
// moves the object, and before the next step the body is put there (a kinematic body travels there
// during the step, so a gliding wall pushes what it meets).
#include "core/Component.h"
#include "core/Vector.h"
#include <memory>

namespace brimoza {

class RigidBody;

enum class BodyKind {
    Dynamic,
    Static,
    Kinematic
};

// Changes to these take effect before the next step.
struct BodySettings {
    BodyKind kind { BodyKind::Dynamic };
    float mass { 1 };   // dynamic bodies; the colliders' densities only spread it over their shapes
    float linearDamping { 0 };
    float angularDamping { 0 };
    float gravityScale { 1 };
    bool bullet { false };   // sweeps between steps, so a fast ball cannot pass through a thin wall
    bool fixedRotation { false };

    bool operator==(const BodySettings&) const = default;
};

class Body : public Component {
public:
    Body();
    ~Body() override;

    BodyKind Kind() const { return m_settings.kind; }
    float Mass() const { return m_settings.mass; }
    float LinearDamping() const { return m_settings.linearDamping; }
    float AngularDamping() const { return m_settings.angularDamping; }
    float GravityScale() const { return m_settings.gravityScale; }
    bool IsBullet() const { return m_settings.bullet; }
    bool HasFixedRotation() const { return m_settings.fixedRotation; }

    void SetKind(BodyKind kind) { Change(m_settings.kind, kind); }
    void SetMass(float mass) { Change(m_settings.mass, mass); }
    void SetLinearDamping(float damping) { Change(m_settings.linearDamping, damping); }
    void SetAngularDamping(float damping) { Change(m_settings.angularDamping, damping); }
    void SetGravityScale(float scale) { Change(m_settings.gravityScale, scale); }
    void SetBullet(bool bullet) { Change(m_settings.bullet, bullet); }
    void SetFixedRotation(bool fixed) { Change(m_settings.fixedRotation, fixed); }

    const BodySettings& Settings() const { return m_settings; }

    void ApplyImpulse(Vec2 impulse);
    void SetVelocity(Vec2 velocity);
    Vec2 Velocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float AngularVelocity() const;   // degrees per second, counter-clockwise

    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

    // For the colliders that hang on this body.
    RigidBody* Rigid() const { return m_rigid.get(); }

private:
    // Every setting goes through here, so that the body sees the change.
    template <class T>
    void Change(T& setting, T value)
    {
        setting = value;
        NoteChange();
    }
    void NoteChange();

    BodySettings m_settings;
    // Motion given before the body exists (the object was built hidden, or has not woken yet).
    Vec2 m_velocity;
    float m_angularVelocity { 0 };
    std::unique_ptr<RigidBody> m_rigid;
};

}
