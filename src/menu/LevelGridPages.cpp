/*
 * Shows one page of the level grid, hides the others, and sets the counter and arrows to match.
 */
#include "menu/LevelGridPages.h"
#include "core/Entity.h"
#include <algorithm>

namespace brimoza {

void LevelGridPages::ShowPage(int page)
{
    int count = static_cast<int>(pages.size());
    if (count == 0)
        return;
    // With 5 pages, 9 becomes 4 and -1 becomes 0, so Previous and Next need no check.
    m_page = std::clamp(page, 0, count - 1);
    for (int i = 0; i < count; ++i)
        if (Entity* shown = pages[i].Get())
            shown->SetShown(i == m_page);
    if (Label* label = pageText.Get())
        label->text = std::to_string(m_page + 1) + " / " + std::to_string(count);
    if (Button* previous = previousButton.Get())
        previous->interactable = m_page > 0;
    if (Button* next = nextButton.Get())
        next->interactable = m_page < count - 1;
}

}
