/*
 * Totals the heights of the shown rows before placing any, since the first row's top edge depends
 * on the whole stack.
 */
#include "core/ui/ColumnLayout.h"
#include "core/Entity.h"
#include "core/ui/Image.h"

namespace brimoza {

void ColumnLayout::Arrange()
{
    std::vector<std::pair<Entity*, float>> shown;
    float total = 0;
    for (const Row& row : rows)
        if (Entity* entity = row.entity.Get(); entity && entity->IsShownSelf()) {
            total += (shown.empty() ? 0 : gap) + row.height;
            shown.emplace_back(entity, row.height);
        }
    if (Image* backing = Owner().Get<Image>())
        backing->height = total + 2 * padding;
    // Centres the stack on y 0: rows of 60 and 100 with gap 24 total 184, putting their centres at
    // -62 and 42.
    float top = -total / 2;
    for (auto [entity, height] : shown) {
        Vec3 position = entity->Position();
        entity->SetPosition({ position.x, top + height / 2, position.z });
        top += height + gap;
    }
}

}
