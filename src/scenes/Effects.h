#pragma once

namespace brimoza {

// Whether scenes are built with the effects that only decorate play: the ball's trail, the bursts of
// a breaking wall and of an opening gate, the camera's shake on a killer hit and the pulse of the
// gate's count. None of them touches the physics; built without them (Off) a
// level flies exactly the same, which is how that is checked.
enum class Effects { On, Off };

}
