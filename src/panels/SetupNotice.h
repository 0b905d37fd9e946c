#pragma once
// Tells the player, once each, what keeps the game from working as it should: progress that could
// not be read or will not be kept (also because another copy of the game is the one that keeps
// it), a damaged store set aside (with the copy's name), a stored record that did not read back and
// was kept aside, and a build without levels (with where they were looked for).
// It waits for a settled screen, the first scene after boot with no scene change running, and uses
// the information panel, so the message is in the player's language and play goes on behind it.
#include "core/Component.h"

namespace brimoza {

class SetupNotice : public Component {
public:
    void OnFrame() override;
    // Nothing changes while there is nothing to tell or no way to tell it yet: what would change
    // that happens in a frame of its own.
    double QuietFor() const override;

private:
    struct Untold {
        bool noLevels;
        bool storeTrouble;
        bool damaged;
        bool setAside;
        bool Any() const { return noLevels || storeTrouble || damaged || setAside; }
    };
    Untold WhatIsUntold() const;
    bool CanTellNow() const;

    bool m_toldAboutStore { false };
    bool m_toldAboutLevels { false };
    bool m_toldAboutDamage { false };
    bool m_toldAboutSetAside { false };
};

}
