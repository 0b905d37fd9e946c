#pragma once
// The player's choice of less motion on screen: no shake on a killer hit, no pulsing counts, cues or
// buttons, a still sky. It changes how play is shown, never a flight. Stored like the sound switches,
// in the moment it changes: 1 means less motion, anything else full motion.

namespace brimoza {

class MotionSetting {
public:
    static constexpr const char* REDUCED_MOTION = "reducedMotion";

    // The first time a run asks (its first level or its settings panel), with nothing stored yet, the
    // system's preference is taken where there is one to ask and stored, so that from then on the
    // game keeps the player's choice whatever the system says.
    static bool IsReduced();
    static void SetReduced(bool reduced);
};

}
