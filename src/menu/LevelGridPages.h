#pragma once
// The level grid shows sixteen buttons a page, one page for each band of levels that share a
// background theme, with arrows to the pages before and after.
#include "core/Component.h"
#include "core/ui/Button.h"
#include "core/ui/Label.h"
#include <vector>

namespace brimoza {

class LevelGridPages : public Component {
public:
    static constexpr int PageSize = 16;

    std::vector<Handle<Entity>> pages;
    Handle<Label> pageText;
    Handle<Button> previousButton;
    Handle<Button> nextButton;

    int CurrentPage() const { return m_page; }
    void ShowPage(int page);
    void ShowPageOf(int levelNumber) { ShowPage((levelNumber - 1) / PageSize); }
    void Previous() { ShowPage(m_page - 1); }
    void Next() { ShowPage(m_page + 1); }

private:
    int m_page { 0 };
};

}
