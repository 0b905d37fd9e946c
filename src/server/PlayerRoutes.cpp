#include "server/ApiServer.h"
#include "server/DisplayName.h"
#include "server/Secrets.h"

namespace brimoza::server {

namespace {
// Past this many numbered choices a name is too common to be worth one more look-up each.
constexpr int MostNameChoices = 100;
const std::string PlayerPath = "/v1/players/([0-9a-f]{32})";
}

void ApiServer::AddPlayerRoutes()
{
    // Taken with a content reader, which is never called on: a new player needs no body, and a POST
    // with none and no Content-Length at all (curl -X POST) is then not refused as unreadable.
    m_http.Post("/v1/players", [this](const httplib::Request&, httplib::Response& response, const httplib::ContentReader&) {
        NewCredentials credentials = MakeCredentials();
        m_database.AddPlayer({ credentials.playerId, credentials.salt, credentials.secretHash, std::nullopt });
        Answer(response, 201, Json { { "player", credentials.playerId }, { "secret", credentials.secret } });
    });

    m_http.Get(PlayerPath, [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<StoredPlayer> player = Authorized(request, response);
        if (!player)
            return;
        Answer(response, 200, Json { { "player", player->id }, { "name", player->name ? Json(*player->name) : Json(nullptr) } });
    });

    m_http.Put(PlayerPath + "/name", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<StoredPlayer> player = Authorized(request, response);
        if (!player)
            return;
        std::optional<Json> body = JsonBody(request, response);
        if (!body)
            return;
        auto given = body->find("name");
        if (given == body->end() || !given->is_string())
            return Refuse(response, 400, "bad_name", "\"name\" must be a text");
        auto checked = CheckName(given->get<std::string>());
        if (auto* problem = std::get_if<NameProblem>(&checked))
            return Refuse(response, 400, "bad_name", problem->message);
        const std::string& name = std::get<std::string>(checked);
        for (int number = 1; number <= MostNameChoices; ++number) {
            std::string choice = NumberedName(name, number);
            if (m_database.SetName(player->id, choice, NameKey(choice)))
                return Answer(response, 200, Json { { "player", player->id }, { "name", choice } });
        }
        Refuse(response, 409, "name_taken", "that name and its numbered forms are taken; choose another");
    });
}

}
