#pragma once
// The player's choice of less motion on screen: no shake on a killer hit, no pulsing counts, cues or
// buttons, a still sky. It changes how play is shown, never a flight. Stored like the sound switches,
// in the moment it changes: 1 means less motion, anything else full motion.

namespace brimoza {

class MotionSetting {
public:
    static constexpr const char* ReducedMotion = "reducedMotion";

    // Until the player has chosen, the system's preference where there is one to ask (a browser's
    // reduced motion), so that a change of it still reaches a player who never chose; once chosen,
    // the player's choice whatever the system says.
    static bool IsReduced();
    static void SetReduced(bool reduced);
};

}
