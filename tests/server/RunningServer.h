#pragma once
// The API answering on 127.0.0.1 at a free port, in a thread of the test, with its log kept.
#include "server/ApiServer.h"
#include <thread>
#include <vector>

namespace brimoza::server::testing {

class RunningServer {
public:
    RunningServer(Database& database, ApiSettings settings = {})
        : m_log([this](const std::string& line) { m_lines.push_back(line); })
        , m_api(database, m_log, std::move(settings))
        , m_port(m_api.Bind("127.0.0.1", 0))
        , m_thread([this] { m_api.Run(); })
    {
    }
    ~RunningServer() { Stop(); }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    httplib::Client Client() const
    {
        httplib::Client client("127.0.0.1", m_port);
        client.set_connection_timeout(10);
        client.set_read_timeout(30);
        return client;
    }
    int Port() const { return m_port; }

    // A request's log line may be written just after its answer is sent: only once the server has
    // stopped, and with it every request thread, is the log whole.
    std::vector<std::string> StopAndReadLog()
    {
        Stop();
        return m_lines;
    }

private:
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_api.Stop();
        m_thread.join();
    }

    std::vector<std::string> m_lines;
    ServerLog m_log;
    ApiServer m_api;
    int m_port;
    std::thread m_thread;
};

}
