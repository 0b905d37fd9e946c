#pragma once
// One card of the ball shop: the ball's speed as a bar, its price in stars while it is not owned, and
// a mark while it is the chosen ball. A price is a threshold on the star total; stars are never spent.
#include "core/Component.h"
#include "core/ui/Image.h"
#include "core/ui/Label.h"

namespace brimoza {

class BallSelector : public Component {
public:
    int BallNumber { 0 };
    Handle<Image> SpeedFillImage;
    Handle<Entity> LockedImage;
    Handle<Entity> SelectedImage;
    Handle<Entity> UnlockPanel;
    Handle<Label> priceText;
    int TotalStarsToUnlock { 0 };
    float BallSpeed { 20 };

    void SelectThisBall();
    void DeSelect();

    void OnFirstFrame() override;

private:
    bool IsOwned() const;
    void ShowOwned();
    void DeselectOthers();
};

}
