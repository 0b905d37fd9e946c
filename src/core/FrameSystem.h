#pragma once
#include "core/QuietForever.h"

namespace brimoza {

// Work that other parts of the engine layer (UI, physics, rendering) add to the frame.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void BeforeSteps() { }
    virtual void AfterFixedStep() { }
    virtual void AtFrameEnd() { }
    // As Component::QuietFor: how long its work may go undone, when nothing else happens.
    virtual double QuietFor() const { return 0; }
};

}
