/*
 * Turns triggers into motion: Fire records the trigger, starts the clip of that name and passes
 * the trigger to the relays. Play copies the clip, fixes its starting values and applies it at
 * once; after that OnFrame adds time and Apply writes the pose that CurrentPose derives from
 * m_elapsed. Offsets and scales are measured from the rest captured before the first clip.
 * QuietFor compares that same pose with the object to decide whether frames may be left out.
 */
#include "core/Animator.h"
#include "core/Entity.h"
#include "core/RecentList.h"
#include "core/Runtime.h"
#include "core/render/SpriteRenderer.h"
#include <algorithm>
#include <cmath>

namespace brimoza {

namespace {
float Lerp(const Clip::Track& track, float t) { return track.from + (track.to - track.from) * t; }
}

void Animator::CaptureRest()
{
    if (m_restCaptured)
        return;
    m_restCaptured = true;
    m_restPosition = Owner().Position();
    m_restScale = Owner().Scale();
}

void Animator::OnCreated()
{
    CaptureRest();
    if (!startClip.empty())
        Fire(startClip);
}

void Animator::Fire(const std::string& trigger)
{
    // A trigger with no clip here is still recorded and relayed, so an animator without clips can
    // set off others.
    AppendRecent(m_fired, trigger, KeptTriggers);
    Play(trigger);
    for (const Handle<Animator>& relay : relays)
        if (Animator* live = relay.Get(); live && live != this)
            live->Fire(trigger);
}

void Animator::Play(const std::string& trigger)
{
    // An unknown trigger leaves the running clip untouched.
    auto clip = clips.find(trigger);
    if (clip == clips.end())
        return;
    CaptureRest();
    m_current = trigger;
    // A copy, because startHere overwrites the `from` values and the clip in the map must stay as
    // it was set up. With alpha at 0.4, To(1) runs from 0.4 to 1.
    m_playing = clip->second;
    Entity& owner = Owner();
    float currentScale = Scale();
    auto startHere = [](Clip::Track& track, float current) {
        if (track.fromCurrent)
            track.from = current;
    };
    startHere(m_playing.alpha, m_alpha);
    startHere(m_playing.scale, currentScale);
    startHere(m_playing.offsetX, owner.Position().x - m_restPosition.x);
    startHere(m_playing.offsetY, owner.Position().y - m_restPosition.y);
    startHere(m_playing.rotation, owner.Rotation());
    m_elapsed = 0;
    Apply();
}

// The clip's scale factor as it stands, relative to the rest scale.
float Animator::Scale() const
{
    if (scalesPictureOnly) {
        const SpriteRenderer* sprite = Owner().Get<SpriteRenderer>();
        return sprite ? sprite->pictureScale : 1;
    }
    // Reading x is enough, as Scale(factor) multiplies all three axes alike. A rest scale of 0
    // cannot be divided by, so it counts as factor 1.
    return m_restScale.x != 0 ? Owner().Scale().x / m_restScale.x : 1;
}

void Animator::Scale(float factor)
{
    if (!scalesPictureOnly) {
        Owner().SetScale({ m_restScale.x * factor, m_restScale.y * factor, m_restScale.z * factor });
        return;
    }
    if (SpriteRenderer* sprite = Owner().Get<SpriteRenderer>())
        sprite->pictureScale = factor;
}

int Animator::GetInteger(const std::string& parameter) const
{
    auto found = m_integers.find(parameter);
    return found == m_integers.end() ? 0 : found->second;
}

bool Animator::IsPlaying() const
{
    return !m_current.empty() && (m_playing.loops || m_elapsed < m_playing.delay + m_playing.duration);
}

void Animator::OnFrame()
{
    if (m_current.empty())
        return;
    const Clock& clock = World().clock;
    m_elapsed += usesRealTime ? clock.realDelta : clock.gameDelta;
    Apply();
}

Animator::Pose Animator::CurrentPose() const
{
    // With delay 0.2, duration 0.4 and 0.3 elapsed, moving is 0.1, progress 0.25 and eased 1 -
    // 0.75 * 0.75 = 0.4375. During the delay progress stays 0; a clip without duration goes
    // straight to 1. Loops wrap back to 0 and run at even speed.
    const Clip& clip = m_playing;
    double moving = m_elapsed - clip.delay;
    double progress = moving < 0 ? 0.0 : clip.duration > 0 ? moving / clip.duration
                                                           : 1.0;
    float t = static_cast<float>(clip.loops ? std::fmod(progress, 1.0) : std::min(progress, 1.0));
    // Ease out: quick start, gentle landing.
    float eased = clip.loops ? t : 1 - (1 - t) * (1 - t);
    Pose pose;
    if (clip.alpha.used)
        pose.alpha = Lerp(clip.alpha, eased);
    if (clip.scale.used)
        pose.scale = Lerp(clip.scale, eased);
    if (clip.offsetX.used)
        pose.offsetX = Lerp(clip.offsetX, eased);
    if (clip.offsetY.used)
        pose.offsetY = Lerp(clip.offsetY, eased);
    if (clip.rotation.used)
        pose.rotation = Lerp(clip.rotation, eased);
    return pose;
}

void Animator::Apply()
{
    Pose pose = CurrentPose();
    Entity& owner = Owner();
    if (pose.alpha)
        m_alpha = *pose.alpha;
    if (pose.scale)
        Scale(*pose.scale);
    if (pose.offsetX || pose.offsetY) {
        // Starts from the present position so that z, and an axis without a track, keep their
        // values.
        Vec3 position = owner.Position();
        if (pose.offsetX)
            position.x = m_restPosition.x + *pose.offsetX;
        if (pose.offsetY)
            position.y = m_restPosition.y + *pose.offsetY;
        owner.SetPosition(position);
    }
    if (pose.rotation)
        owner.SetRotation(*pose.rotation);
}

bool Animator::HasScale(float factor) const
{
    // Exact comparison works because this is the same arithmetic as in Scale(factor); change both
    // together.
    if (!scalesPictureOnly)
        return Owner().Scale() == Vec3 { m_restScale.x * factor, m_restScale.y * factor, m_restScale.z * factor };
    const SpriteRenderer* sprite = Owner().Get<SpriteRenderer>();
    return !sprite || sprite->pictureScale == factor;
}

// Whether applying the pose again would leave everything as it is: something else may have moved
// the object since, and the clip puts it back at the next frame.
bool Animator::Holds(const Pose& pose) const
{
    const Entity& owner = Owner();
    return (!pose.alpha || m_alpha == *pose.alpha) && (!pose.scale || HasScale(*pose.scale))
        && (!pose.offsetX || owner.Position().x == m_restPosition.x + *pose.offsetX)
        && (!pose.offsetY || owner.Position().y == m_restPosition.y + *pose.offsetY)
        && (!pose.rotation || owner.Rotation() == *pose.rotation);
}

double Animator::QuietFor() const
{
    if (m_current.empty())
        return QuietForever;
    // A clip on game time stands still at timeScale 0, so it can be quiet even halfway through.
    bool timeMoves = usesRealTime || World().clock.timeScale > 0;
    if (timeMoves && IsPlaying())
        return 0;
    return Holds(CurrentPose()) ? QuietForever : 0;
}

}
