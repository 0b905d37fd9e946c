#pragma once
// Particles in the level's world: the burst of a breaking wall, the drift behind the whole level.
// They fly in world space from where they were let go, in game time, so a paused game freezes them.
// Every random choice comes from the effect's own seeded generator: two runs with the same seed and
// the same frames show the same particles.
#include "core/Colour.h"
#include "core/Component.h"
#include "core/render/Random.h"
#include "core/render/Sprite.h"
#include <cstdint>
#include <vector>

namespace brimoza {

struct WorldSprite;

// A colour over a particle's life: keys at times from 0 (born) to 1 (gone), linear between them and
// held before the first and after the last. No keys: white.
struct Gradient {
    struct Key {
        float time { 0 };
        Colour colour;
    };
    std::vector<Key> keys;

    Colour At(float time) const;
};

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float size { 0 };
    float age { 0 };
    float life { 0 };
    bool operator==(const Particle&) const = default;
};

class ParticleEffect : public Component {
public:
    int burstCount { 12 };
    Vec2 direction { 0, 1 };
    // The whole angle, centred on `direction`, that particles leave within; 360 is every way.
    float spreadDegrees { 360 };
    float speedMin { 1 };
    float speedMax { 3 };
    float sizeMin { 0.08f };   // world units across
    float sizeMax { 0.16f };
    float lifeMin { 0.4f };   // game seconds
    float lifeMax { 0.8f };
    Vec2 gravity {};   // world units per second per second
    // A looping effect keeps letting particles go, `rate` a second, until stopped.
    bool loops { false };
    float rate { 10 };
    // Particles start anywhere in a box this size around the object; zero is a single point.
    Vec2 area {};
    Sprite sprite;     // none: a small circle
    int order { 0 };   // drawn among the sprite renderers by this
    // Read at the first Play: later plays go on along the same sequence.
    std::uint64_t seed { 1 };
    // Plays by itself each time its object is shown (a backdrop that is always there).
    bool playWhenShown { false };

    // Lets `burstCount` particles go at once and, when looping, starts the steady flow. A hidden
    // effect does not play: hiding stops it and clears its particles.
    void Play();
    // Lets no more particles go; those in flight live out their lives.
    void Stop();
    // Letting particles go, or some still in flight.
    bool IsPlaying() const { return m_emitting || !m_particles.empty(); }

    // Keys are put in time order; times outside 0 to 1 are reported and held to that range.
    void SetGradient(Gradient gradient);
    const Gradient& ColourOverLifetime() const { return m_gradient; }
    Colour ColourOf(const Particle& particle) const;
    const std::vector<Particle>& Particles() const { return m_particles; }
    void AppendSprites(std::vector<WorldSprite>& out) const;

    void OnFrame() override;
    // Particles move only in game time, and only while there are some or more are let go.
    double QuietFor() const override;
    void OnShown() override
    {
        if (playWhenShown)
            Play();
    }
    void OnHidden() override;

private:
    void Emit(int count);
    Particle MakeParticle();
    void Advance(float seconds);
    void CheckRanges();

    Random m_random;
    bool m_seeded { false };
    bool m_emitting { false };
    bool m_reportedRanges { false };
    float m_owedParticles { 0 };
    Gradient m_gradient { { { 0, colours::White }, { 1, colours::White.WithAlpha(0) } } };
    std::vector<Particle> m_particles;
};

}
