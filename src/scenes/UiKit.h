#pragma once
// Small builders for scene widgets, so that the scene files read like the layout they describe.
// Positions are relative to the parent; a canvas stands at the top left of the reference screen.
#include "core/Animator.h"
#include "core/Colour.h"
#include "core/Entity.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "core/ui/Label.h"
#include "core/ui/Toggle.h"
#include "i18n/EnglishText.h"
#include "scenes/UiBox.h"
#include <string>

namespace brimoza {
class Runtime;
}

namespace brimoza::ui {

Entity& MakeCanvas(Runtime& runtime, const std::string& name, int order);
Entity& MakeGroup(Entity& parent, const std::string& name, Vec2 at);
Image& MakeImage(Entity& parent, const std::string& name, Box box, Colour colour, const std::string& sprite = "");
Label& MakeLabel(Entity& parent, const std::string& name, Box box, const std::string& text, int fontSize,
    Colour colour = Colour::FromBytes(245, 246, 255));
// A label that shows a text key in the current language.
Label& MakeText(Entity& parent, const std::string& name, Box box, EnglishText key, int fontSize,
    Colour colour = Colour::FromBytes(245, 246, 255));
Button& MakeButton(Entity& parent, const std::string& name, Box box, Colour colour, const std::string& sprite = "button");
// A button with a caption of a text key, made smaller where it would not fit.
Button& MakeTextButton(Entity& parent, const std::string& name, Box box, Colour colour, EnglishText key, int fontSize);
Button& MakeIconButton(Entity& parent, const std::string& name, Box box, Colour colour, const std::string& icon);
Toggle& MakeToggle(Entity& parent, const std::string& name, Box box, const std::string& caption, const std::string& group);

// "Open" pops a panel in, "Close" fades it out.
Animator& AddPanelAnimator(Entity& panel);

}
