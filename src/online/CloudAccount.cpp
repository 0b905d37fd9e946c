/*
 * Keeps this device's player and progress in step with a server. A stored account syncs at start;
 * without one, Connect creates a player and then syncs. Requests go to the worker, and OnFrame has
 * it deliver the answers to the callbacks given with them. Three members tie this together:
 * m_asking stops Connect from sending a second request, m_told marks that the player is owed a
 * message, and m_signIns lets callbacks drop answers from before a sign-out.
 */
#include "online/CloudAccount.h"
#include "core/DebugLog.h"
#include "core/Instance.h"
#include "core/JsonSyntax.h"
#include "core/QuietForever.h"
#include "core/Runtime.h"
#include "online/ServerAddress.h"
#include "panels/HintsPanel.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <utility>

namespace brimoza {

namespace {
// The server's own words for a refusal, or its status when it gave none.
std::string Refusal(const HttpAnswer& answer)
{
    // The body may be anything, so its shape is checked step by step before the message is taken.
    // Status 409 with the message "full" gives "status 409: full"; a body that is not JSON gives
    // "no message".
    JsonRead<nlohmann::json> read = ReadJson(answer.body);
    std::string said = read.value && read.value->is_object() && read.value->contains("message") && (*read.value)["message"].is_string()
        ? (*read.value)["message"].get<std::string>()
        : std::string("no message");
    return "status " + std::to_string(answer.status) + ": " + said;
}

// The empty check is needed because all_of is true for an empty string. The unsigned char
// parameter keeps bytes above 127 from reaching isalnum as negative values, which is undefined.
bool PlainId(const std::string& id)
{
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}
}

CloudAccount* CloudAccount::Instance() { return FindInstance<CloudAccount>(); }

void CloudAccount::OnFirstFrame()
{
    std::string problem;
    m_account = DeviceAccount::Load(problem);
    if (!problem.empty())
        World().Log().Write("Cloud account: " + problem + "; Connect makes a new player");
    // Unlike Connect, this does not set m_told: the player did not ask for this sync, so its
    // outcome only goes to the log.
    if (m_account && StartWorker())
        Sync();
}

void CloudAccount::OnFrame()
{
    if (m_worker)
        m_worker->DeliverAnswers();
}

double CloudAccount::QuietFor() const { return Busy() ? AnswerLookSeconds : QuietForever; }

// Can be called again at no cost: once a worker exists it is kept, and the setting is read again
// only while no server has been found.
bool CloudAccount::StartWorker()
{
    if (m_worker)
        return true;
    ServerSetting setting = ConfiguredServer(World().Config().dataDir);
    if (!setting.problem.empty())
        World().Log().Write("No server: " + setting.problem);
    if (!setting.url)
        return false;
    m_server = setting.url;
    m_worker = std::make_unique<HttpWorker>(*setting.url);
    World().Log().Write("Server: " + *setting.url);
    return true;
}

void CloudAccount::Connect()
{
    if (!StartWorker()) {
        World().Log().Write("Connect: no server is set (--server URL, or server.json in the data folder)");
        Tell(EnglishText::NoServerSet);
        return;
    }
    // A tap while a request is on its way waits for its outcome: a second player or a second sync
    // would tell nothing more.
    m_told = true;
    if (m_asking)
        return;
    if (m_account)
        Sync();
    else
        CreatePlayer();
}

void CloudAccount::SignOut()
{
    if (m_account)
        World().Log().Write("Signed out: this device forgets player " + m_account->player + "; its progress stays");
    DeviceAccount::Forget();
    m_account.reset();
    // Requests already sent carry the old count, so a late answer cannot bring the forgotten
    // account back.
    ++m_signIns;
    m_asking = false;
    m_told = false;
}

void CloudAccount::CreatePlayer()
{
    m_asking = true;
    // The component may be gone when the answer comes, so the callback holds a handle and looks it
    // up instead of keeping this.
    Handle<CloudAccount> self = HandleTo(*this);
    m_worker->Send({ "POST", "/v1/players", "", "" }, [self, signIns = m_signIns](const HttpAnswer& answer) {
        CloudAccount* live = self.Get();
        if (!live || signIns != live->m_signIns)
            return;
        // Cleared before anything else: a failure must leave Connect free to try again, and Sync
        // sets it anew.
        live->m_asking = false;
        if (!answer.reached || answer.status != 201)
            return live->Failed("A new player", answer);
        JsonRead<nlohmann::json> read = ReadJson(answer.body);
        const nlohmann::json* json = read.value ? &*read.value : nullptr;
        // The id goes into the paths of later requests: only letters and digits are taken.
        if (!json || !json->is_object() || !json->contains("player") || !json->contains("secret") || !(*json)["player"].is_string()
            || !(*json)["secret"].is_string() || !PlainId((*json)["player"].get<std::string>()))
            return live->Failed("A new player", { true, answer.status, R"({"message": "the answer names no player and secret"})", {} });
        live->m_account = DeviceAccount { (*json)["player"].get<std::string>(), (*json)["secret"].get<std::string>(), NewDeviceName() };
        // Saved before the first sync, so the new player is kept even if that sync fails.
        live->m_account->Save();
        live->World().Log().Write("Connected as player " + live->m_account->player);
        live->Sync();
    });
}

// Needs both an account and a worker, which its callers have made sure of.
void CloudAccount::Sync()
{
    m_asking = true;
    PlayerData& mine = DataSaver::PlayerData();
    // The hint totals are brought up to date and saved before sending, so they are kept even if no
    // answer comes.
    m_account->CountHints(mine.Hints);
    m_account->Save();
    // The exact text sent is kept for the callback, which compares it with the record at that time
    // to see whether play went on meanwhile.
    std::string sent = mine.ToJson().dump();
    nlohmann::json body { { "device", m_account->device },
        { "hints", { { "earned", m_account->hintsEarned }, { "spent", m_account->hintsSpent } } },
        { "PlayerData", nlohmann::json::parse(sent) } };
    Handle<CloudAccount> self = HandleTo(*this);
    m_worker->Send({ "PUT", "/v1/players/" + m_account->player + "/progress", body.dump(), m_account->secret },
        [self, signIns = m_signIns, sent](const HttpAnswer& answer) {
            CloudAccount* live = self.Get();
            if (!live || signIns != live->m_signIns)
                return;
            live->m_asking = false;
            if (answer.reached && answer.status == 200)
                return live->TakeMergedProgress(sent, answer);
            // Only this status drops the account; after other failures it stays for the next try.
            // The log line comes first because it still needs the player's id.
            if (answer.reached && answer.status == 401) {
                live->World().Log().Write("The server no longer knows player " + live->m_account->player + "; Connect makes a new one");
                DeviceAccount::Forget();
                live->m_account.reset();
            }
            live->Failed("Sync", answer);
        });
}

void CloudAccount::TakeMergedProgress(const std::string& sent, const HttpAnswer& answer)
{
    JsonRead<Json> read = ReadOrderedJson(answer.body);
    std::optional<PlayerData> merged;
    // A record that does not read leaves merged empty, so it ends in Failed below with the local
    // progress untouched.
    try {
        if (read.value && read.value->is_object() && read.value->contains("PlayerData"))
            merged = PlayerData::FromJson((*read.value)["PlayerData"]);
    } catch (const UnreadableRecord& error) {
        World().Log().Write(std::string("Sync: the server's record does not read: ") + error.what());
    }
    if (!merged)
        return Failed("Sync", { true, answer.status, R"({"message": "the answer holds no player record"})", {} });
    // What was won while the sync was on its way is not to be written over: it goes up as well.
    if (DataSaver::PlayerData().ToJson().dump() != sent) {
        World().Log().Write("Sync: the progress changed on its way; syncing again");
        // m_told stays as it is, so the player hears only from the sync that finishes.
        return Sync();
    }
    {
        DataSaver::Batch oneWrite;
        DataSaver::PlayerData() = *merged;
        DataSaver::OnPlayerDataValueChanged();
    }
    // Set once the merged record is in place, so that syncedHints equals the hints now held.
    m_account->syncedHints = merged->Hints;
    m_account->Save();
    if (HintsPanel* hints = HintsPanel::Instance())
        hints->Initialize();
    World().Log().Write("Progress synced: revision " + read.value->value("revision", Json(0)).dump() + ", "
        + std::to_string(merged->LevelsProperty.size()) + " levels");
    // Reads and clears the flag in one step: one Connect gets one message, and later syncs stay
    // quiet.
    if (std::exchange(m_told, false))
        Tell(EnglishText::DataSyncedSuccess);
}

void CloudAccount::Failed(const std::string& what, const HttpAnswer& answer)
{
    // An answer that was reached is logged with its status and message, an unreached one with the
    // connection's problem. The player's message is split the same way.
    World().Log().Write(what + (answer.reached ? " refused by " : " did not reach ") + m_server.value_or("the server")
        + (answer.reached ? " (" + Refusal(answer) + ")" : ": " + answer.problem));
    if (std::exchange(m_told, false))
        Tell(answer.reached ? EnglishText::SomethingWentWrong : EnglishText::ConnectToInternet);
}

void CloudAccount::Tell(EnglishText message)
{
    if (InformationPanel* panel = InformationPanel::Instance())
        panel->ShowKeyedMessage(message);
}

}
