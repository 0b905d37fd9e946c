#pragma once
// What a long run keeps of its history: tests and tools read the latest entries of a log, but a
// game played for hours must not hold every one. The list holds at least the last `keep` entries
// and at most twice as many, so that trimming happens once every `keep` appends.
#include <cstddef>
#include <vector>

namespace brimoza {

template <class T>
void AppendRecent(std::vector<T>& list, T entry, std::size_t keep)
{
    if (list.size() >= 2 * keep)
        list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(keep - 1));
    list.push_back(std::move(entry));
}

}
