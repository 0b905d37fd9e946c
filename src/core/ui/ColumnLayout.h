#pragma once
// Stacks a panel's rows from top to bottom each time the panel shows, leaving out the rows that are
// hidden then, and fits the panel's backing to them: a button that does not apply leaves no hole.
#include "core/Component.h"
#include <vector>

namespace brimoza {

class ColumnLayout : public Component {
public:
    struct Row {
        Handle<Entity> entity;
        float height { 0 };
    };
    std::vector<Row> rows;   // top to bottom
    float gap { 24 };        // between two rows
    float padding { 40 };    // above the first row and below the last

    void Arrange();
    void OnShown() override { Arrange(); }
};

}
