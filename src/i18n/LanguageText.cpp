/*
 * Fills labels from the text table; without a label or a loaded table, the existing text stays.
 */
#include "i18n/LanguageText.h"
#include "core/Entity.h"
#include "i18n/LanguageManager.h"

namespace brimoza {

void LanguageText::SetText()
{
    Text = HandleTo(Owner().Get<Label>());
    Label* label = Text.Get();
    LanguageManager* manager = LanguageManager::Instance();
    if (label && manager)
        label->text = manager->GetText(englishText);
}

void SetTexts(Entity& root)
{
    if (LanguageText* text = root.Get<LanguageText>(); text && !text->SetWithScript)
        text->SetText();
    // Children are visited even when this entity's own text is held back.
    for (Entity* child : root.Children())
        SetTexts(*child);
}

}
