#pragma once
// The game's requests to its server, sent one after another off the frame: a frame only queues a
// request and, in a later frame, gets its answer handed back on the main thread. The game never
// waits on the network. In the browser there is no server yet: every request is answered at once as
// not reached.
#include <functional>
#include <memory>
#include <string>

namespace brimoza {

struct HttpRequest {
    std::string method;   // "GET", "POST" or "PUT"
    std::string path;     // e.g. "/v1/players"
    std::string body;     // JSON, or empty
    std::string bearer;   // the player's secret, or empty; never written to a log
};

struct HttpAnswer {
    bool reached { false };   // false: no answer came (no network, no server, a timeout)
    int status { 0 };
    std::string body;
    std::string problem;   // when not reached: why, for the log
};

class HttpWorker {
public:
    explicit HttpWorker(std::string serverUrl);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Send(HttpRequest request, std::function<void(const HttpAnswer&)> answered);
    // On the main thread: calls back for every answer that came since the last call.
    void DeliverAnswers();
    // A request is queued, under way, or answered and not yet delivered.
    bool Busy() const;

private:
    class Line;
    std::unique_ptr<Line> m_line;
};

}
