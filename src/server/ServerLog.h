#pragma once
// The server's log: one line a request (method, path, status, address) and one for each failure.
// Nothing that a client sends in a header or a body is written, so no secret can reach it.
#include <functional>
#include <mutex>
#include <string>

namespace brimoza::server {

class ServerLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Lines go to standard error unless a sink is given.
    explicit ServerLog(Sink sink = {});
    void Write(const std::string& line);

private:
    Sink m_sink;
    std::mutex m_lock;
};

}
