#pragma once
// The game asks for the screen to stay on during play, possibly before any window exists: the wish is
// kept and applied once the window's video system is running.
namespace brimoza {

void KeepScreenAwake(bool keep);
// Called by the windowed loop once video is up, and by KeepScreenAwake whenever it already is.
void ApplyScreenAwake();

}
