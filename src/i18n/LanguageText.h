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

}
