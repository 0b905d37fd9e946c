#include "server/ApiServer.h"
#include "core/JsonSyntax.h"
#include "server/Secrets.h"
#include <algorithm>
#include <thread>

namespace brimoza::server {

namespace {
// The library gives a kept-alive connection a thread of its own until it closes, and makes one
// thread fewer than the cores: as many idle devices held every other device back for the five
// seconds of the library's keep-alive. More threads, and idle connections let go sooner.
constexpr std::size_t RequestThreads = 64;
constexpr time_t IdleConnectionSeconds = 1;
}

void Answer(httplib::Response& response, int status, const Json& body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& code, const std::string& message)
{
    Answer(response, status, Json { { "error", code }, { "message", message } });
}

ApiServer::ApiServer(Database& database, ServerLog& log, ApiSettings settings)
    : m_database(database)
    , m_log(log)
    , m_settings(std::move(settings))
    , m_perAddress(m_settings.requestsPerAddressPerMinute, m_settings.clock)
    , m_perPlayer(m_settings.requestsPerPlayerPerMinute, m_settings.clock)
    , m_verifiers(m_settings.verifiers)
{
    // An answer's headers and body leave in two writes: with Nagle's algorithm the second waits for
    // the device's delayed ack, some 40 ms on every request of a connection after its first.
    m_http.set_tcp_nodelay(true);
    m_http.new_task_queue = [] { return new httplib::ThreadPool(RequestThreads); };
    m_http.set_keep_alive_timeout(IdleConnectionSeconds);
    AddBounds();
    AddPlayerRoutes();
    AddProgressRoutes();
    AddRunRoutes();
}

void ApiServer::AddBounds()
{
    // The larger bound is the library's; the routes of the smaller one hold to it in JsonBody().
    m_http.set_payload_max_length(std::max(m_settings.mostBodyBytes, m_settings.mostRunBytes));
    m_http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (m_perAddress.Allow(request.remote_addr))
            return httplib::Server::HandlerResponse::Unhandled;
        Refuse(response, 429, "too_many_requests", "too many requests from this address; wait a minute");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Statuses that the library sets itself (an unknown path, a body over the bound) get JSON too.
    m_http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        switch (response.status) {
        case 404:
            Refuse(response, 404, "not_found", "no such resource: see /v1/ in the server's README");
            break;
        case 413:
            Refuse(response, 413, "body_too_large", "the body is over the server's limit");
            break;
        default:
            Refuse(response, response.status, "bad_request", "the request could not be read");
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    m_http.set_exception_handler([this](const httplib::Request& request, httplib::Response& response, std::exception_ptr thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const DatabaseError& error) {
            m_log.Write(request.method + " " + request.path + ": " + error.what());
            Refuse(response, 503, "unavailable", "the server's database cannot be reached; try again later");
        } catch (const std::exception& error) {
            m_log.Write(request.method + " " + request.path + ": " + error.what());
            Refuse(response, 500, "internal", "the server failed on this request");
        }
    });
    // Written before the answer goes out (a logger would run after it), so the log is in the order
    // the client saw its answers.
    m_http.set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        m_log.Write(request.method + " " + request.path + " " + std::to_string(response.status) + " " + request.remote_addr);
    });
}

std::optional<StoredPlayer> ApiServer::Authorized(const httplib::Request& request, httplib::Response& response)
{
    const std::string bearer = "Bearer ";
    std::string authorization = request.get_header_value("Authorization");
    if (!authorization.starts_with(bearer)) {
        Refuse(response, 401, "unauthorized", "send the player's secret as \"Authorization: Bearer SECRET\"");
        return std::nullopt;
    }
    std::string id = request.matches[1];
    std::optional<StoredPlayer> player = m_database.FindPlayer(id);
    if (!player || !SecretMatches(std::string_view(authorization).substr(bearer.size()), player->salt, player->secretHash)) {
        Refuse(response, 401, "unauthorized", "that secret is not this player's");
        return std::nullopt;
    }
    if (!m_perPlayer.Allow(id)) {
        Refuse(response, 429, "too_many_requests", "too many requests for this player; wait a minute");
        return std::nullopt;
    }
    return player;
}

std::optional<Json> ApiServer::JsonBody(const httplib::Request& request, httplib::Response& response)
{
    if (request.body.size() > m_settings.mostBodyBytes) {
        Refuse(response, 413, "body_too_large", "the body is over the server's limit of " + std::to_string(m_settings.mostBodyBytes) + " bytes");
        return std::nullopt;
    }
    JsonRead<Json> read = ReadOrderedJson(request.body);
    if (!read.value) {
        Refuse(response, 400, "bad_json", "the body " + read.problem);
        return std::nullopt;
    }
    if (!read.value->is_object()) {
        Refuse(response, 400, "bad_json", "the body is not a JSON object");
        return std::nullopt;
    }
    return std::move(read.value);
}

int ApiServer::Bind(const std::string& host, int port)
{
    int bound = port == 0 ? m_http.bind_to_any_port(host) : (m_http.bind_to_port(host, port) ? port : -1);
    if (bound < 0)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    return bound;
}

void ApiServer::Run()
{
    m_runStarted = true;
    if (!m_stopAsked)
        m_http.listen_after_bind();
    m_runEnded = true;
}

// The library's stop() does nothing until its loop runs, so a stop asked for in between waits for it.
void ApiServer::Stop()
{
    m_stopAsked = true;
    if (!m_runStarted)
        return;
    while (!m_http.is_running() && !m_runEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_http.stop();
}

}
