/*
 * Turns each event into one JSON object, appends it to the file and keeps it among the recent
 * ones.
 */
#include "core/Analytics.h"
#include "core/RecentList.h"

namespace brimoza {

Analytics::Analytics(const std::filesystem::path& file)
    : m_file(file)
{
}

void Analytics::Send(const std::string& event, nlohmann::ordered_json parameters)
{
    nlohmann::ordered_json line { { "event", event }, { "parameters", std::move(parameters) } };
    // Must come before the line is moved away below.
    m_file.AppendLine(line.dump());
    AppendRecent(m_sent, std::move(line), KeptEvents);
}

}
