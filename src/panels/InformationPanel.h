#pragma once
// The game's one modal message box, in the kept-alive UI layer. Three faces: a message with a close
// cross, an unlocked ball with its picture and name, and the tutorial's message with an OK button.
#include "core/Animator.h"
#include "core/Component.h"
#include "core/render/Sprite.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "core/ui/Label.h"
#include "i18n/LanguageText.h"
#include <functional>
#include <string>
#include <vector>

namespace brimoza {

class InformationPanel : public Component {
public:
    Handle<Animator> animator;
    Handle<Label> infoText;
    Handle<Label> UnlockText;
    Handle<Image> ItemImage;
    Handle<Label> ItemNameText;
    std::vector<Sprite> ItemSprites;      // item 1 first; each sprite's name is the item's display name
    std::vector<EnglishText> itemNames;   // item 1 first: the names as the shop shows them, in the player's language
    Handle<Button> OKButton;
    Handle<Entity> CrossButton;
    Handle<Image> crossButtonImage;
    Handle<Button> crossButtonBtn;
    Handle<Label> crossButtonText;
    Handle<LanguageText> unlockTextLanguageText;
    Handle<LanguageText> languageText;
    int CurrentBall { -1 };
    // Makes a ball the one played with, as the boot scene wires it to the ball spawner, which sits
    // above the panels.
    std::function<void(int ball)> chooseBall;

    static InformationPanel* Instance();

    void Open();
    // Over another panel (the level's win panel): the message comes in behind the overlay's cover,
    // whole, and leaves the same way when closed, so the two never fade across each other. A message
    // `ofThisScreen` belongs to the screen under it (the tutorial's well done to level 1's win panel)
    // and goes with it: see CloseWithTheScreen.
    void OpenBehindCover(bool ofThisScreen = false);
    // The screen is being left, under the scene change's cover: a message opened as its own goes at
    // once, unless the player closed it or another message took its place.
    void CloseWithTheScreen();
    // Once the scene change under way is over, so that the message opens on the new screen.
    void OpenAfterSceneChange();
    void Close();
    // From an opening until the player closes it: a message shown then waits its turn.
    bool IsOpen() const { return m_open; }
    void SetInfoText();
    // The message's text in the player's language, through the text binder, whatever the face.
    void SetMessageKey(EnglishText key);
    // A message in the player's language: its key, the message face, open.
    void ShowKeyedMessage(EnglishText key);
    std::string InformationText() const;
    void InformationText(const std::string& text);
    void UnlockItem(int id);
    void EnableOKButton(int phase);
    void SelectBall();

    void OnCreated() override;

    // The instant clips that swap the message in and out while the overlay covers the screen.
    static constexpr const char* OpenAtOnce = "OpenAtOnce";
    static constexpr const char* CloseAtOnce = "CloseAtOnce";

private:
    void Fire(const char* trigger);
    Routine SwapBehindCover(const char* trigger);
    Routine OpenOnceTheSceneIsIn();
    void EnableCross(bool enabled);
    void ShowObject(Widget* widget, bool shown);

    bool m_open { false };
    bool m_openedBehindCover { false };
    bool m_ofTheScreen { false };   // the message shown belongs to the screen under it
    bool m_swapping { false };      // a swap behind the cover is under way
};

}
