#pragma once

namespace brimoza {

// Whether scenes are built with the effects that only decorate play: the ball's trail, the bursts of
// a breaking wall and of an opening gate, the camera's shake on a killer hit and the pulse of the
// gate's count. Off also leaves out the hint's path of dots and a timed hint's cue, which show only
// once a player spends a hint, as the level tools never do, and the level's outcome and pause panels,
// which open two seconds after an outcome the tools stop at, or on a pause they never ask for. None
// of them touches the physics; built without them (Off) a level flies exactly the same, which is how
// that is checked.
enum class Effects {
    On,
    Off
};

}
