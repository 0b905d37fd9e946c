/*
 * Creates the entities and widgets that the scene builders lay out. Sized widgets pass through
 * Place, which makes a child entity, positions its centre and adds the component; the public
 * builders then set looks and add captions or icons as further children. Those children get names
 * derived from the widget's own, and callers search for them by these names, so the suffixes
 * "Icon" and "Caption" are part of the contract.
 */
#include "scenes/UiKit.h"
#include "core/Runtime.h"
#include "core/render/SpriteLibrary.h"
#include "core/ui/Widget.h"
#include "i18n/LanguageText.h"
#include "scenes/Palette.h"

namespace brimoza::ui {

namespace {
// Works for a component with `width` and `height`. The position goes to the entity and the size to
// the widget, so later children of the entity are placed from the widget's centre.
template <class W>
W& Place(Entity& parent, const std::string& name, Box box)
{
    Entity& entity = parent.World().Create(name, &parent);
    entity.SetPosition({ box.x, box.y, 0 });
    W& widget = entity.Add<W>();
    widget.width = box.width;
    widget.height = box.height;
    return widget;
}

// A caption that is longer in one language, or in one browser's font, gets smaller rather than
// spilling over its button.
void AddCaption(Button& button, const std::string& name, EnglishText key, int fontSize)
{
    // Leaves 8 free on each side: a button 300 wide gets a caption box of 284.
    Label& caption = MakeText(button.Owner(), name, { 0, 0, button.width - 16, button.height }, key, fontSize);
    caption.bold = true;
    caption.shrinkToFit = true;
}
}

Entity& MakeCanvas(Runtime& runtime, const std::string& name, int order)
{
    Entity& entity = runtime.Create(name);
    entity.Add<Canvas>().order = order;
    return entity;
}

// Has a position but no widget and no size, so it serves as an origin for its children and as one
// thing to show or hide.
Entity& MakeGroup(Entity& parent, const std::string& name, Vec2 at)
{
    Entity& entity = parent.World().Create(name, &parent);
    entity.SetPosition({ at.x, at.y, 0 });
    return entity;
}

Image& MakeImage(Entity& parent, const std::string& name, Box box, Colour colour, const std::string& sprite)
{
    Image& image = Place<Image>(parent, name, box);
    image.colour = colour;
    // Without a name the image keeps the sprite it was constructed with, and the library is not
    // asked.
    if (!sprite.empty())
        image.sprite = SpriteNamed(sprite);
    return image;
}

Label& MakeLabel(Entity& parent, const std::string& name, Box box, const std::string& text, int fontSize, Colour colour)
{
    Label& label = Place<Label>(parent, name, box);
    label.text = text;
    label.fontSize = fontSize;
    label.colour = colour;
    return label;
}

Label& MakeText(Entity& parent, const std::string& name, Box box, EnglishText key, int fontSize, Colour colour)
{
    // The text starts empty; the key goes to a LanguageText component on the same entity.
    Label& label = MakeLabel(parent, name, box, "", fontSize, colour);
    label.Owner().Add<LanguageText>().englishText = key;
    return label;
}

Button& MakeButton(Entity& parent, const std::string& name, Box box, Colour colour, const std::string& sprite)
{
    Button& button = Place<Button>(parent, name, box);
    button.colour = colour;
    button.sprite = SpriteNamed(sprite);
    button.GrowHitAreaToFingerSize();
    return button;
}

Button& MakeTextButton(Entity& parent, const std::string& name, Box box, Colour colour, EnglishText key, int fontSize)
{
    Button& button = MakeButton(parent, name, box, colour);
    AddCaption(button, name + "Caption", key, fontSize);
    return button;
}

Button& MakeIconButton(Entity& parent, const std::string& name, Box box, Colour colour, const std::string& icon)
{
    Button& button = MakeButton(parent, name, box, colour);
    Image& glyph = MakeImage(button.Owner(), name + "Icon", { 0, 0, box.width * 0.6f, box.height * 0.6f }, palette::Text, icon);
    // The glyph lies over the middle of the button, so it must let the pointer through for a press
    // there to count as the button's.
    glyph.catchesPointer = false;
    return button;
}

Toggle& MakeToggle(Entity& parent, const std::string& name, Box box, const std::string& caption, const std::string& group)
{
    Toggle& toggle = Place<Toggle>(parent, name, box);
    toggle.colour = palette::Panel;
    toggle.sprite = SpriteNamed("button");
    toggle.group = group;
    toggle.GrowHitAreaToFingerSize();
    // Marks are sized by the height. For a box of 380 by 80 the mark is 40: the ring covers x -170
    // to -130 and the caption -110 to 170, so half a mark stays free on either side of the
    // caption.
    float mark = box.height * 0.5f;
    Image& ring = MakeImage(toggle.Owner(), name + "Ring", { -box.width / 2 + mark, 0, mark, mark }, palette::Muted, "ring");
    ring.catchesPointer = false;
    // Centred on the ring at 0.6 of its size, so the ring stays visible around it. The name is the
    // same in every toggle, unlike the ring's.
    Image& check = MakeImage(toggle.Owner(), "Checkmark", { -box.width / 2 + mark, 0, mark * 0.6f, mark * 0.6f }, palette::Accent, "circle");
    check.catchesPointer = false;
    MakeLabel(toggle.Owner(), name + "Caption", { mark * 0.75f, 0, box.width - mark * 2.5f, box.height }, caption, 30);
    return toggle;
}

Animator& AddPanelAnimator(Entity& panel)
{
    Animator& animator = panel.Add<Animator>();
    // The keys are the names that a trigger such as PlayAnimation's must match. Opening also grows
    // the panel from 0.9 of its size; closing changes just the alpha.
    animator.clips["Open"] = Clip { .duration = 0.25, .alpha = Clip::Between(0, 1), .scale = Clip::Between(0.9f, 1) };
    animator.clips["Close"] = Clip { .duration = 0.2, .alpha = Clip::To(0) };
    return animator;
}

}
