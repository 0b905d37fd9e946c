#pragma once
#include "core/Component.h"
#include "core/ui/Label.h"
#include "i18n/EnglishText.h"

namespace brimoza {

// Binds the label on its object to a text key. Unless held back for code to fill, the label takes its
// text when it comes into being (for an object built hidden: when first shown).
class LanguageText : public Component {
public:
    Handle<Label> Text;
    EnglishText englishText { EnglishText::Brimoza };
    bool SetWithScript { false };

    void OnCreated() override
    {
        if (!SetWithScript)
            SetText();
    }
    void SetText();
};

// Fills again every label under root that takes its text by itself. The panels kept for the whole run
// are built before the stored language is read and outlive a change of language, so they are filled
// once the language is known and again whenever it changes.
void SetTexts(Entity& root);

}
