#pragma once
// The hint count and its button, which moves between its place on the main menu and on a level screen.
// Lives in the kept-alive UI layer.
#include "core/Component.h"
#include "core/Entity.h"
#include "core/ui/Label.h"

namespace brimoza {

class HintsPanel : public Component {
public:
    Handle<Entity> hintsButton;
    Handle<Entity> HintsButtonMainMenuTransform;
    Handle<Entity> HintsButtonGameplayTransform;
    Handle<Entity> panel;
    Handle<Entity> UseHintButton;
    Handle<Label> HintsButtonText;

    static HintsPanel* Instance();
    Entity* HintsButton() const { return hintsButton.Get(); }
    Entity* Panel() const { return panel.Get(); }

    void Initialize();
    void Init();
    int Hints() const { return hints; }
    // Shows the count on the button and stores it in the player record at once.
    void Hints(int value);

    void OnCreated() override;

private:
    void ShowCount();
    int hints { 0 };
};

}
