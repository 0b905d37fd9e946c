/*
 * Hands lines on one at a time under one lock, so a sink must not call Write itself.
 */
#include "server/ServerLog.h"
#include <iostream>

namespace brimoza::server {

ServerLog::ServerLog(Sink sink)
    : m_sink(std::move(sink))
{
}

void ServerLog::Write(const std::string& line)
{
    std::lock_guard lock(m_lock);
    if (m_sink)
        m_sink(line);
    else
        std::cerr << line << std::endl;
}

}
