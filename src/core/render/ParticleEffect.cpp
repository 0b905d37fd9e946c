/*
 * Flies a set of short-lived particles in world space and turns them into coloured sprites. Play
 * releases a burst and, for a looping effect, switches on a flow that OnFrame feeds; OnFrame also
 * moves and ages the particles and drops the expired ones. Both release through Emit, so they draw
 * from one random sequence, seeded at the first Play. AppendSprites reads the particles without
 * changing them and colours each by its age through the gradient, whose keys SetGradient has
 * already put in order.
 */
#include "core/render/ParticleEffect.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/SpriteLibrary.h"
#include "core/render/SpriteRenderer.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace brimoza {

namespace {
constexpr float Degrees = std::numbers::pi_v<float> / 180;

Colour Mix(Colour a, Colour b, float t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

// As a designer would type it: 5, 1.5.
std::string Number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}
}

// Relies on keys in time order. With white at 0 and clear white at 1, time 0.25 gives alpha 0.75.
Colour Gradient::At(float time) const
{
    if (keys.empty())
        return colours::White;
    if (time <= keys.front().time)
        return keys.front().colour;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& before = keys[i - 1];
        const Key& after = keys[i];
        if (time <= after.time) {
            float span = after.time - before.time;
            return span > 0 ? Mix(before.colour, after.colour, (time - before.time) / span) : after.colour;
        }
    }
    return keys.back().colour;
}

void ParticleEffect::SetGradient(Gradient gradient)
{
    for (Gradient::Key& key : gradient.keys) {
        // NaN fails both comparisons, so it is reported too; it becomes 0 below because clamp
        // would let it through.
        if (key.time >= 0 && key.time <= 1)
            continue;
        World().Log().Write("ParticleEffect on \"" + Owner().name + "\": colourOverLifetime key time " + Number(key.time)
            + " is outside 0 to 1; held to that range");
        key.time = std::isnan(key.time) ? 0 : std::clamp(key.time, 0.0f, 1.0f);
    }
    // Stable, so keys sharing a time keep their given order and make a sharp change: the first
    // colour holds at that time, the second just after it.
    std::stable_sort(gradient.keys.begin(), gradient.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    m_gradient = std::move(gradient);
}

Colour ParticleEffect::ColourOf(const Particle& particle) const
{
    // A life of 0 would divide by zero; it takes the end colour instead.
    return m_gradient.At(particle.life > 0 ? particle.age / particle.life : 1);
}

void ParticleEffect::CheckRanges()
{
    // One pass logs each problem it finds, then later plays stay silent. While none is found, each
    // Play checks again.
    if (m_reportedRanges)
        return;
    auto report = [&](const std::string& problem) {
        m_reportedRanges = true;
        World().Log().Write("ParticleEffect on \"" + Owner().name + "\": " + problem);
    };
    auto ordered = [&](const char* low, float lowValue, const char* high, float highValue) {
        if (lowValue > highValue)
            report(std::string(low) + " " + Number(lowValue) + " is above " + high + " " + Number(highValue));
    };
    ordered("speedMin", speedMin, "speedMax", speedMax);
    ordered("sizeMin", sizeMin, "sizeMax", sizeMax);
    ordered("lifeMin", lifeMin, "lifeMax", lifeMax);
    if (!(lifeMax > 0))
        report("lifeMax " + Number(lifeMax) + " must be above 0, or no particle is ever seen");
    if (burstCount < 0)
        report("burstCount " + std::to_string(burstCount) + " is below 0");
    if (loops && !(rate >= 0))
        report("rate " + Number(rate) + " is below 0");
}

void ParticleEffect::Play()
{
    if (!Owner().IsShown() || Owner().IsDestroyed())
        return;
    CheckRanges();
    if (!m_seeded) {
        m_random = Random(seed);
        m_seeded = true;
    }
    // Playing again adds a burst to the particles still in flight. A negative count releases none.
    Emit(burstCount);
    m_emitting = loops;
    m_owedParticles = 0;
}

void ParticleEffect::Stop()
{
    m_emitting = false;
    m_owedParticles = 0;
}

// Takes six random draws in a fixed order, even where a range is a single value. Adding, dropping
// or reordering a draw changes what every seed shows.
Particle ParticleEffect::MakeParticle()
{
    Vec2 origin = Owner().WorldPosition().XY();
    Vec2 start = origin + Vec2 { area.x * (m_random.Unit() - 0.5f), area.y * (m_random.Unit() - 0.5f) };
    // Direction (0, 1) is 90 degrees, so a spread of 60 gives headings from 60 up to 120. The
    // length of `direction` has no effect on speed.
    float heading = std::atan2(direction.y, direction.x) + (m_random.Unit() - 0.5f) * spreadDegrees * Degrees;
    float speed = m_random.Between(speedMin, speedMax);
    Particle particle { .position = start, .velocity = Vec2 { std::cos(heading), std::sin(heading) } * speed };
    particle.size = m_random.Between(sizeMin, sizeMax);
    particle.life = m_random.Between(lifeMin, lifeMax);
    return particle;
}

void ParticleEffect::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        m_particles.push_back(MakeParticle());
}

void ParticleEffect::Advance(float seconds)
{
    for (Particle& particle : m_particles) {
        // Velocity changes first, and the move uses the new value: from rest, gravity -10 over 0.1
        // s gives velocity -1 and a move of -0.1.
        particle.velocity = particle.velocity + gravity * seconds;
        particle.position = particle.position + particle.velocity * seconds;
        particle.age += seconds;
    }
    std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.life; });
}

void ParticleEffect::OnFrame()
{
    auto seconds = static_cast<float>(World().clock.gameDelta);
    // Runs before the early return so that particles outlive Stop, and before Emit so that new
    // ones are first shown at age 0.
    Advance(seconds);
    if (!m_emitting || !(rate > 0))
        return;
    // The fraction carries over: rate 10 over 0.25 s owes 2.5, releases 2 and keeps 0.5. Without
    // it, a short frame owing under one particle would never release any.
    m_owedParticles += rate * seconds;
    int due = static_cast<int>(m_owedParticles);
    m_owedParticles -= static_cast<float>(due);
    Emit(due);
}

double ParticleEffect::QuietFor() const { return IsPlaying() && World().clock.timeScale > 0 ? 0 : QuietForever; }

void ParticleEffect::OnHidden()
{
    // Stop leaves flying particles alone, so they are cleared here. The generator is not reseeded.
    Stop();
    m_particles.clear();
}

void ParticleEffect::AppendSprites(std::vector<WorldSprite>& out) const
{
    static const Sprite circle = SpriteNamed("circle");
    const Sprite& look = sprite ? sprite : circle;
    for (const Particle& particle : m_particles)
        out.push_back({ look, ColourOf(particle), particle.position, { particle.size, particle.size }, 0, order });
}

}
