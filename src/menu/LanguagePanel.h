#pragma once
#include "core/Component.h"
#include "core/ui/Toggle.h"
#include <vector>

namespace brimoza {

// The language choice: the toggles pick a language, the confirm button stores it and reloads the
// screen, which is how the new language reaches every label.
class LanguagePanel : public Component {
public:
    Handle<Entity> panel;
    std::vector<Handle<Toggle>> Toggles;   // indexed by Language

    static LanguagePanel* Instance();
    Entity* Panel() const { return panel.Get(); }

    void SetLanguage(int id) { languageId = id; }
    void Submit();
    int LanguageId() const { return languageId; }

    void OnShown() override;

private:
    int languageId { 0 };
};

}
