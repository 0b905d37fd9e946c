/*
 * Finds a shape's triangles by art, shape number and exact scale, cutting them only on a miss.
 * Each lookup stamps its entry with the current frame number, which EndFrame compares and then
 * advances.
 */
#include "core/render/MeshCache.h"
#include <bit>
#include <functional>

namespace brimoza {

namespace {
const Shape& PlainRectangle()
{
    static const Shape rectangle {};
    return rectangle;
}
}

std::size_t MeshCache::KeyHash::operator()(const Key& key) const
{
    std::size_t hash = std::hash<const void*> {}(key.art);
    for (std::size_t part : { key.shape, static_cast<std::size_t>(std::bit_cast<std::uint32_t>(key.x)), static_cast<std::size_t>(std::bit_cast<std::uint32_t>(key.y)) })
        hash = hash * 1000003u ^ part;
    return hash;
}

const Mesh& MeshCache::For(const Sprite& sprite, std::size_t shape, Vec2 pixelsPerUnit)
{
    auto [at, added] = m_entries.try_emplace(Key { sprite.get(), shape, pixelsPerUnit.x, pixelsPerUnit.y });
    Entry& entry = at->second;
    if (added) {
        entry.art = sprite;
        AppendShape(sprite ? sprite->shapes[shape] : PlainRectangle(), pixelsPerUnit, entry.mesh);
    }
    entry.lastUsed = m_frame;
    // Later insertions leave this reference valid; an EndFrame that erases the entry does not.
    return entry.mesh;
}

void MeshCache::EndFrame()
{
    // At m_frame 7, an entry last used in 6 stays and one from 5 goes.
    std::erase_if(m_entries, [&](const auto& entry) { return entry.second.lastUsed + 1 < m_frame; });
    ++m_frame;
}

}
