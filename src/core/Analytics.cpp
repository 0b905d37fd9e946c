#include "core/Analytics.h"

namespace brimoza {

Analytics::Analytics(const std::filesystem::path& file)
    : m_file(file, std::ios::app)
{
}

void Analytics::Send(const std::string& event, nlohmann::ordered_json parameters)
{
    nlohmann::ordered_json line { { "event", event }, { "parameters", std::move(parameters) } };
    if (m_file)
        m_file << line.dump() << '\n' << std::flush;
    m_sent.push_back(std::move(line));
}

}
