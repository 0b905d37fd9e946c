#pragma once
// An animator maps named triggers to short clips that move its object: scale, fade, offset from the
// rest position, rotation, over time. It holds integer parameters that the game sets, and keeps the
// latest triggers it has received, which tests and tools read.
#include "core/Component.h"
#include "core/Vector.h"
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brimoza {

struct Clip {
    double duration { 0.3 };
    // Seconds the clip holds its first values before it moves (the second star of a row lands after
    // the first).
    double delay { 0 };
    bool loops { false };
    // Every track goes from its first value to its second over the clip; an absent track leaves its
    // property as the previous clip left it.
    struct Track {
        bool used { false };
        float from { 0 };
        float to { 0 };
        // Start from wherever the property stands when the clip begins, so that a trigger fired
        // twice, or fired on an object already at its end value, does not jump.
        bool fromCurrent { false };
    };
    static Track To(float to) { return { true, 0, to, true }; }
    static Track Between(float from, float to) { return { true, from, to, false }; }
    Track alpha {};
    Track scale {};
    Track offsetX {};
    Track offsetY {};
    Track rotation {};
};

class Animator final : public Component {
public:
    // UI animators run in real time, so that panels animate while the game is paused.
    bool usesRealTime { true };
    // A world object whose collider must keep its size (the ball, the gate) grows and shrinks only
    // its sprite: otherwise a launch during the opening animation would fly a smaller ball.
    bool scalesPictureOnly { false };
    std::map<std::string, Clip> clips;
    std::string startClip;   // played when the object is created, if set
    // Every trigger this animator receives is fired on these as well, after its own clip starts: one
    // trigger sets off a row of stars that each play their own clip.
    std::vector<Handle<Animator>> relays;

    void Fire(const std::string& trigger);
    void SetInteger(const std::string& parameter, int value) { m_integers[parameter] = value; }
    int GetInteger(const std::string& parameter) const;
    static constexpr std::size_t KeptTriggers = 64;   // at least this many of the latest are kept
    const std::vector<std::string>& FiredTriggers() const { return m_fired; }
    const std::string& CurrentClip() const { return m_current; }
    bool IsPlaying() const;

    float Alpha() const { return m_alpha; }
    // The fade before any clip has played.
    void SetAlpha(float alpha) { m_alpha = alpha; }

    void OnCreated() override;
    void OnFrame() override;
    // A clip that has played out, or stands still with game time, holds its object where it left it.
    double QuietFor() const override;

private:
    // What the clip sets as it stands; a track it does not use leaves its property alone.
    struct Pose {
        std::optional<float> alpha;
        std::optional<float> scale;
        std::optional<float> offsetX;
        std::optional<float> offsetY;
        std::optional<float> rotation;
    };
    void Play(const std::string& trigger);
    Pose CurrentPose() const;
    void Apply();
    bool Holds(const Pose& pose) const;
    float Scale() const;
    void Scale(float factor);
    bool HasScale(float factor) const;
    // Offsets and scales are relative to where the object stood before its first clip.
    void CaptureRest();
    bool m_restCaptured { false };
    std::vector<std::string> m_fired;
    std::map<std::string, int> m_integers;
    std::string m_current;
    Clip m_playing;
    double m_elapsed { 0 };
    float m_alpha { 1 };
    Vec3 m_restPosition;
    Vec3 m_restScale { 1, 1, 1 };
};

}
