#pragma once
// The meshes of the shapes drawn lately, each at the size it was drawn: a shape drawn again at the
// same size (a wall, a mote, a trail's dot) is not cut into triangles again every frame.
#include "core/render/ShapeMesh.h"
#include "core/render/Sprite.h"
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace brimoza {

class MeshCache {
public:
    // The mesh of `sprite`'s shape number `shape` (of the plain rectangle where there is no sprite)
    // at `pixelsPerUnit`, as AppendShape cuts it.
    const Mesh& For(const Sprite& sprite, std::size_t shape, Vec2 pixelsPerUnit);
    // Forgets the meshes that the frame just drawn and the one before it did not use.
    void EndFrame();
    std::size_t Size() const { return m_entries.size(); }

private:
    struct Key {
        const SpriteArt* art;
        std::size_t shape;
        float x;
        float y;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Sprite art;   // keeps the sprite, and so its address, while its mesh is kept
        Mesh mesh;
        std::uint64_t lastUsed { 0 };
    };
    std::unordered_map<Key, Entry, KeyHash> m_entries;
    std::uint64_t m_frame { 0 };
};

}
