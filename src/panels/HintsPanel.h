#pragma once
// The hint count and everything the player touches about it: the hints button that shows the count,
// the panel it opens, the use-a-hint button and the free hint for a rewarded advert. Lives in the
// kept-alive UI layer; the button moves between its place on the main menu and on a level screen.
#include "core/Component.h"
#include "core/ui/Label.h"
#include "i18n/EnglishText.h"
#include <functional>

namespace brimoza {

class HintsPanel : public Component {
public:
    Handle<Entity> hintsButton;
    Handle<Entity> HintsButtonMainMenuTransform;
    Handle<Entity> HintsButtonGameplayTransform;
    Handle<Entity> panel;
    Handle<Entity> UseHintButton;
    Handle<Label> HintsButtonText;
    // The running level, if any, as the boot scene wires it: the panel lives below the level's
    // classes. Pausing comes with opening the panel on a level; restarting with a spent hint.
    std::function<void()> pauseTheLevel;
    std::function<void()> restartTheLevel;

    static HintsPanel* Instance();
    Entity* HintsButton() const { return hintsButton.Get(); }
    Entity* Panel() const { return panel.Get(); }

    void Initialize();
    void Init();
    int Hints() const { return hints; }
    // Shows the count on the button and stores it in the player record at once.
    void Hints(int value);

    void HintsButtonOnClick();
    void CloseHintsPanel();
    void UseHint();
    void GetFreeHint();
    bool IsFreeHintRunning() const { return m_freeHint != 0 && IsRoutineRunning(m_freeHint); }

    void OnCreated() override;

private:
    void ShowCount();
    static void ShowMessage(EnglishText key);
    int hints { 0 };
    RoutineId m_freeHint { 0 };
};

}
