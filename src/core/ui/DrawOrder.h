#pragma once
#include <functional>

namespace brimoza {

class Runtime;
class Entity;
class Canvas;

// Visits every shown object under every shown canvas in the order they are drawn: canvases by rising
// order (ties by creation), each tree depth first, a parent before its children. What is visited later
// lies on top.
void ForEachInDrawOrder(const Runtime& runtime, const std::function<void(Entity&)>& visit);

}
