#pragma once
#include "core/Component.h"

namespace brimoza {

// A solid edge of the playfield just outside the view: whatever body runs into it is removed.
class Boundary : public Component {
public:
    void OnContactBegin(const Contact& contact) override;
};

}
