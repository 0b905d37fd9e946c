/*
 * Runs HTTP requests on one background thread and hands the answers back on the thread that asks
 * for them. Send queues an errand, the thread takes errands in order and asks the server, and
 * DeliverAnswers later moves the finished ones out and calls their callbacks. One mutex guards the
 * two queues, the open count and the stop flag; the client is used by the background thread alone
 * once that runs.
 */
#include "online/HttpWorker.h"
#include <condition_variable>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace brimoza {

namespace {
// Long enough for a phone's slow network, short enough that a server that is gone is soon told.
constexpr int ConnectSeconds = 5;
constexpr int AnswerSeconds = 15;

struct Errand {
    HttpRequest request;
    std::function<void(const HttpAnswer&)> answered;
    HttpAnswer answer;
};

// An HTTP error status such as 404 still counts as reached; only a request that got no response
// does not. A method other than POST or PUT goes out as GET, without the body.
HttpAnswer Ask(httplib::Client& client, const HttpRequest& request)
{
    httplib::Headers headers;
    if (!request.bearer.empty())
        headers.emplace("Authorization", "Bearer " + request.bearer);
    httplib::Result result = request.method == "POST" ? client.Post(request.path, headers, request.body, "application/json")
        : request.method == "PUT"                     ? client.Put(request.path, headers, request.body, "application/json")
                                                      : client.Get(request.path, headers);
    if (!result)
        return { false, 0, {}, httplib::to_string(result.error()) };
    return { true, result->status, result->body, {} };
}
}

class HttpWorker::Line {
public:
    explicit Line(const std::string& serverUrl)
        : m_client(serverUrl)
    {
        m_client.set_connection_timeout(ConnectSeconds);
        m_client.set_read_timeout(AnswerSeconds);
        m_client.set_write_timeout(AnswerSeconds);
        // The thread starts last, so it finds the client's timeouts already set.
        m_thread = std::thread([this] { Serve(); });
    }
    // Requests still waiting are dropped and their callbacks never run, but join waits for the one
    // under way, which can take until its timeouts run out.
    ~Line()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void Queue(Errand errand)
    {
        {
            std::lock_guard lock(m_mutex);
            m_waiting.push_back(std::move(errand));
            ++m_open;
        }
        m_wake.notify_one();
    }

    std::vector<Errand> TakeAnswered()
    {
        std::lock_guard lock(m_mutex);
        std::vector<Errand> answered = std::move(m_answered);
        m_answered.clear();
        m_open -= static_cast<int>(answered.size());
        return answered;
    }

    bool Busy() const
    {
        std::lock_guard lock(m_mutex);
        return m_open > 0;
    }

private:
    void Serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping)
                return;
            Errand errand = std::move(m_waiting.front());
            m_waiting.pop_front();
            // The lock is let go during the request, so Queue, TakeAnswered and Busy do not hold
            // up a frame while the network is slow.
            lock.unlock();
            errand.answer = m_client.is_valid() ? Ask(m_client, errand.request) : HttpAnswer { false, 0, {}, "the address cannot be used" };
            lock.lock();
            m_answered.push_back(std::move(errand));
        }
    }

    httplib::Client m_client;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Errand> m_waiting;
    std::vector<Errand> m_answered;
    int m_open { 0 };
    bool m_stopping { false };
    std::thread m_thread;
};

HttpWorker::HttpWorker(std::string serverUrl)
    : m_line(std::make_unique<Line>(serverUrl))
{
}

HttpWorker::~HttpWorker() = default;

void HttpWorker::Send(HttpRequest request, std::function<void(const HttpAnswer&)> answered)
{
    m_line->Queue({ std::move(request), std::move(answered), {} });
}

void HttpWorker::DeliverAnswers()
{
    // The lock is already released here, so a callback may call Send; its answer comes with a
    // later call.
    for (Errand& errand : m_line->TakeAnswered())
        errand.answered(errand.answer);
}

bool HttpWorker::Busy() const { return m_line->Busy(); }

}
