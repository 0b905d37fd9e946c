#include "online/HttpWorker.h"
#include <utility>
#include <vector>

namespace brimoza {

// The browser build has no way to the server yet: each request is answered, on the next frame, as
// one that did not reach it, so the game says what it says when offline and keeps what it has.
class HttpWorker::Line {
public:
    std::vector<std::function<void(const HttpAnswer&)>> waiting;
};

HttpWorker::HttpWorker(std::string)
    : m_line(std::make_unique<Line>())
{
}

HttpWorker::~HttpWorker() = default;

void HttpWorker::Send(HttpRequest, std::function<void(const HttpAnswer&)> answered) { m_line->waiting.push_back(std::move(answered)); }

void HttpWorker::DeliverAnswers()
{
    std::vector<std::function<void(const HttpAnswer&)>> waiting = std::move(m_line->waiting);
    m_line->waiting.clear();
    for (auto& answered : waiting)
        answered({ false, 0, {}, "the browser build does not reach a server yet" });
}

bool HttpWorker::Busy() const { return !m_line->waiting.empty(); }

}
