#pragma once

namespace brimoza {

// Work that other parts of the engine layer (UI, physics, rendering) add to the frame.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void BeforeSteps() { }
    virtual void AfterFixedStep() { }
    virtual void AtFrameEnd() { }
};

}
