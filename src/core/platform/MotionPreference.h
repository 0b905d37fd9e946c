#pragma once

namespace brimoza {

// Whether the player has asked the system for less motion on screen. Only a browser tells (its
// `prefers-reduced-motion`); everywhere else the answer is no.
bool SystemPrefersReducedMotion();

}
