#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace brimoza {

// Named events with a dictionary of parameters, appended as JSON lines to analytics.jsonl.
class Analytics {
public:
    Analytics() = default;
    explicit Analytics(const std::filesystem::path& file);

    void Send(const std::string& event, nlohmann::ordered_json parameters);
    const std::vector<nlohmann::ordered_json>& Sent() const { return m_sent; }

private:
    std::vector<nlohmann::ordered_json> m_sent;
    std::ofstream m_file;
};

}
