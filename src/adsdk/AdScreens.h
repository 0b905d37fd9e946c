#pragma once
// The SDK's own full-screen screens: the privacy dialog and the advert itself. Each is a kept-alive
// object of its own with a canvas above everything the game draws, so it survives the scene changes
// an interstitial plays across and no game widget can be tapped through it.
#include <functional>
#include <string>

namespace brimoza {

class Button;
class Canvas;
class Entity;
class Label;
class Runtime;

inline constexpr int AdCanvasOrder = 1000;

struct PrivacyDialogActions {
    std::function<void()> openPolicy;
    std::function<void()> accept;
};

Entity& BuildPrivacyDialog(Runtime& runtime, PrivacyDialogActions actions);

struct AdvertScreen {
    Entity& root;
    Canvas& canvas;
    Label& countdown;
    Button& close;
};

AdvertScreen BuildAdvertScreen(Runtime& runtime, bool rewarded);

}
