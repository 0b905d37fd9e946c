#pragma once
#include <filesystem>
#include "core/RotatingFile.h"
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace brimoza {

// Named events with a dictionary of parameters, appended as JSON lines to analytics.jsonl (rotated
// at its size limit); the latest events are kept in memory for tests and tools.
class Analytics {
public:
    Analytics() = default;
    explicit Analytics(const std::filesystem::path& file);

    static constexpr std::size_t KeptEvents = 256;   // at least this many of the latest stay in memory

    void Send(const std::string& event, nlohmann::ordered_json parameters);
    const std::vector<nlohmann::ordered_json>& Sent() const { return m_sent; }

private:
    std::vector<nlohmann::ordered_json> m_sent;
    RotatingFile m_file;
};

}
