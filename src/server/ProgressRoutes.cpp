#include "server/ApiServer.h"
#include "server/CloudProgress.h"

namespace brimoza::server {

namespace {
// Each try loses only to another sync of the same player that stored first, so a few are plenty.
constexpr int MostMergeTries = 8;
const std::string ProgressPath = "/v1/players/([0-9a-f]{32})/progress";

Json ProgressAnswer(std::int64_t revision, const CloudProgress& progress)
{
    return Json { { "revision", revision }, { "PlayerData", progress.player.ToJson() } };
}
}

void ApiServer::AddProgressRoutes()
{
    m_http.Get(ProgressPath, [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<StoredPlayer> player = Authorized(request, response);
        if (!player)
            return;
        std::optional<StoredProgress> stored = m_database.FindProgress(player->id);
        Answer(response, 200, stored ? ProgressAnswer(stored->revision, ReadStoredText(stored->record)) : ProgressAnswer(0, {}));
    });

    // The device's copy is merged into the stored one, never written over it, and the merge is stored
    // only while no other sync stored first; otherwise it is made again on what that one stored.
    m_http.Put(ProgressPath, [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<StoredPlayer> player = Authorized(request, response);
        if (!player)
            return;
        std::optional<Json> body = JsonBody(request, response);
        if (!body)
            return;
        auto sync = ReadSync(*body);
        if (auto* problem = std::get_if<BadSync>(&sync))
            return Refuse(response, 400, "bad_progress", problem->message);
        const CloudProgress& incoming = std::get<CloudProgress>(sync);
        for (int attempt = 0; attempt < MostMergeTries; ++attempt) {
            std::optional<StoredProgress> stored = m_database.FindProgress(player->id);
            std::int64_t revision = stored ? stored->revision : 0;
            CloudProgress merged = MergeCloudProgress(stored ? ReadStoredText(stored->record) : CloudProgress {}, incoming);
            if (merged.hintsByDevice.size() > MostDevices)
                return Refuse(response, 409, "too_many_devices",
                    "this player already syncs from " + std::to_string(MostDevices) + " devices");
            std::string text = StoredText(merged);
            if (stored && text == stored->record)
                return Answer(response, 200, ProgressAnswer(revision, merged));
            if (m_database.ReplaceProgress(player->id, revision, { revision + 1, text }))
                return Answer(response, 200, ProgressAnswer(revision + 1, merged));
        }
        Refuse(response, 503, "busy", "this player's progress is changing too fast; sync again");
    });
}

}
