/*
 * Builds the privacy dialog and the advert overlay in code, each as a tree of entities under one
 * full-screen root. Both builders take their root from FullScreenLayer, then hang cards, labels
 * and buttons on it at fixed points of the reference screen. Nothing is kept here: AdMediation
 * supplies what the buttons do, fills in the texts that change and destroys the root to end the
 * screen.
 */
#include "adsdk/AdScreens.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/ui/Button.h"
#include "core/ui/Label.h"
#include <memory>

namespace brimoza {

namespace {
namespace palette {
// Dim alone passes a fourth byte, an alpha of 230 out of 255, so the game still shows faintly
// behind the privacy dialog.
constexpr Colour Dim = Colour::FromBytes(10, 12, 18, 230);
constexpr Colour Night = Colour::FromBytes(16, 18, 24);
constexpr Colour Paper = Colour::FromBytes(246, 247, 250);
constexpr Colour Card = Colour::FromBytes(236, 239, 244);
constexpr Colour Ink = Colour::FromBytes(28, 32, 40);
constexpr Colour Muted = Colour::FromBytes(96, 102, 114);
constexpr Colour Accent = Colour::FromBytes(40, 90, 200);
constexpr Colour AccentPale = Colour::FromBytes(226, 232, 244);
constexpr Colour CloseBack = Colour::FromBytes(60, 64, 74);
}

// The sprite is made on the first call and then shared by the cards and buttons of both screens.
const Sprite& RoundedCard()
{
    static const Sprite card = std::make_shared<const SpriteArt>(SpriteArt {
        "AdRoundedCard", { Shape { .kind = Shape::Kind::RoundedRectangle, .cornerRadius = 0.06f } } });
    return card;
}

Entity& Place(Runtime& runtime, Entity& parent, const std::string& name, Vec2 centre)
{
    Entity& entity = runtime.Create(name, &parent);
    entity.SetPosition({ centre.x, centre.y, 0 });
    return entity;
}

Image& AddImage(Runtime& runtime, Entity& parent, const std::string& name, Vec2 centre, Vec2 size, Colour colour)
{
    Image& image = Place(runtime, parent, name, centre).Add<Image>();
    image.width = size.x;
    image.height = size.y;
    image.colour = colour;
    return image;
}

Image& AddCard(Runtime& runtime, Entity& parent, const std::string& name, Vec2 centre, Vec2 size, Colour colour)
{
    Image& card = AddImage(runtime, parent, name, centre, size, colour);
    card.sprite = RoundedCard();
    return card;
}

// Callers name just the fields that differ from plain text. Designated initialisers must follow
// the order of declaration: fontSize, colour, bold.
struct TextStyle {
    int fontSize { 24 };
    Colour colour { palette::Ink };
    bool bold { false };
};

// The box starts one line high, 1.5 times the font size, so size 24 gives 36. Longer text needs
// the returned label's height raised.
Label& AddLabel(Runtime& runtime, Entity& parent, const std::string& name, const std::string& text, Vec2 centre, TextStyle style)
{
    Label& label = Place(runtime, parent, name, centre).Add<Label>();
    label.text = text;
    label.width = ReferenceWidth - 100;
    label.height = style.fontSize * 1.5f;
    label.fontSize = style.fontSize;
    label.colour = style.colour;
    label.bold = style.bold;
    return label;
}

// The caption is a child at the button's own centre, its width cut from the label's default to the
// button's.
Button& AddButton(Runtime& runtime, Entity& parent, const std::string& name, Vec2 centre, Vec2 size, Colour colour,
    const std::string& caption, TextStyle style)
{
    Entity& entity = Place(runtime, parent, name, centre);
    Button& button = entity.Add<Button>();
    button.width = size.x;
    button.height = size.y;
    button.colour = colour;
    button.sprite = RoundedCard();
    button.GrowHitAreaToFingerSize();
    AddLabel(runtime, entity, name + "Text", caption, {}, style).width = size.x;
    return button;
}

// A top-level kept-alive root whose backdrop covers the whole screen and catches every press that
// misses the screen's own buttons.
Entity& FullScreenLayer(Runtime& runtime, const std::string& name, Colour backdrop)
{
    Entity& root = runtime.Create(name);
    runtime.KeepAlive(root);
    root.Add<Canvas>().order = AdCanvasOrder;
    // An image is placed by its middle, so half the reference size is the point from which the
    // full size reaches every edge.
    AddImage(runtime, root, name + "Backdrop", { ReferenceWidth / 2, ReferenceHeight / 2 }, { ReferenceWidth, ReferenceHeight }, backdrop);
    return root;
}
}

Entity& BuildPrivacyDialog(Runtime& runtime, PrivacyDialogActions actions)
{
    Entity& root = FullScreenLayer(runtime, "AdPrivacyDialog", palette::Dim);
    AddCard(runtime, root, "AdPrivacyPanel", { 270, 480 }, { 460, 500 }, palette::Paper);
    AddLabel(runtime, root, "AdPrivacyTitle", "Your privacy", { 270, 290 }, { .fontSize = 34, .bold = true });
    Label& text = AddLabel(runtime, root, "AdPrivacyText",
        "This app shows adverts. Our advertising partners may use data from your device to personalise them.", { 270, 400 },
        { .colour = palette::Muted });
    text.height = 150;
    // Said when no browser could be started for the policy, with the address to type in elsewhere.
    Label& noBrowser = AddLabel(runtime, root, "AdPrivacyNoBrowser", "", { 270, 500 }, { .fontSize = 18, .colour = palette::Accent });
    // The note fills the gap between its neighbours: centred on 500 and 48 high it spans 476 to
    // 524, below the text's end at 475 and above the policy button's start at 532. An address can
    // be of any length, hence shrinkToFit.
    noBrowser.width = 420;
    noBrowser.height = 48;
    noBrowser.shrinkToFit = true;
    // Stays hidden until AdMediation::SayNoBrowser finds it by its name, so the name must match
    // there.
    noBrowser.Owner().Hide();
    AddButton(runtime, root, "AdPrivacyPolicy", { 270, 560 }, { 300, 56 }, palette::AccentPale, "Privacy policy",
        { .colour = palette::Accent })
        .AddTapListener(std::move(actions.openPolicy));
    AddButton(runtime, root, "AdPrivacyAccept", { 270, 650 }, { 300, 64 }, palette::Accent, "Accept",
        { .fontSize = 28, .colour = colours::White, .bold = true })
        .AddTapListener(std::move(actions.accept));
    return root;
}

// The references returned point into the overlay's tree and are good only while its root lives;
// whoever needs a part later should hold a handle. The close button works from the start, even
// before the countdown has run out.
AdvertScreen BuildAdvertScreen(Runtime& runtime, bool rewarded)
{
    Entity& root = FullScreenLayer(runtime, "AdOverlay", palette::Night);
    AddCard(runtime, root, "AdCard", { 270, 480 }, { 440, 600 }, palette::Card);
    AddCard(runtime, root, "AdArtwork", { 270, 360 }, { 360, 200 }, palette::AccentPale);
    AddLabel(runtime, root, "AdHeadline", "Advertisement", { 270, 360 }, { .fontSize = 38, .colour = palette::Accent, .bold = true });
    if (rewarded)
        AddLabel(runtime, root, "AdRewardHint", "Watch to the end for your reward", { 270, 660 }, { .colour = palette::Muted });
    Label& countdown = AddLabel(runtime, root, "AdCountdown", "", { 270, 560 }, { .fontSize = 64, .bold = true });
    Button& close = AddButton(runtime, root, "AdClose", { 490, 50 }, { 64, 64 }, palette::CloseBack, "\u00d7",
        { .fontSize = 40, .colour = colours::White });
    return { root, *root.Get<Canvas>(), countdown, close };
}

}
