#pragma once
// Every object and component the runtime owns holds a slot in this table for as long as it lives. A
// slot is an index and a generation: freeing the object moves the slot's generation on, so an id kept
// from before reads as gone, and the slot goes to the next object made. Looking an id up is one
// comparison: no allocation, no reference count. The table serves the whole process, so an id kept
// from a runtime that has ended (tests make many) reads as gone too.
#include <cstdint>
#include <vector>

namespace brimoza {

struct ObjectId {
    std::uint32_t index { 0 };
    std::uint32_t generation { 0 };   // 0 never lives: an id made by default is no object's

    bool operator==(const ObjectId&) const = default;
};

class ObjectTable {
public:
    static ObjectId Claim()
    {
        if (s_free.empty()) {
            s_generations.push_back(1);
            return { static_cast<std::uint32_t>(s_generations.size() - 1), 1 };
        }
        std::uint32_t index = s_free.back();
        s_free.pop_back();
        return { index, s_generations[index] };
    }

    // Once per id; releasing an id already gone does nothing.
    static void Release(ObjectId id)
    {
        if (!IsLive(id))
            return;
        std::uint32_t& generation = s_generations[id.index];
        // Generation 0 is never handed out, so a slot that has come round again skips it.
        if (++generation == 0)
            generation = 1;
        s_free.push_back(id.index);
    }

    static bool IsLive(ObjectId id) { return id.generation != 0 && id.index < s_generations.size() && s_generations[id.index] == id.generation; }

private:
    static inline std::vector<std::uint32_t> s_generations;
    static inline std::vector<std::uint32_t> s_free;
};

}
