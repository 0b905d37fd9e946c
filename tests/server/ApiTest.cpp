/*
 * Drives a running server over real HTTP and compares its answers with what the database then
 * holds. A test starts a RunningServer on the fixture's database, creates players through the API,
 * sends requests with their bearer secrets and reads the answers as JSON. Where a request must be
 * refused, the test also looks straight into the database, since a refusing status alone would not
 * show that nothing was written. SyncBody and Won build the progress records the tests send. The
 * whole suite runs once for each of the two stores.
 */
#include "ApiClient.h"
#include "RunningServer.h"
#include "TestDatabases.h"
#include "server/CloudProgress.h"
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brimoza::server::testing {
namespace {

using namespace std::chrono_literals;

// The hint counts are those of the named device alone, not the player's total; the server combines
// them across devices.
std::string SyncBody(const std::string& device, const PlayerData& player, int earned, int spent)
{
    return Json { { "device", device }, { "PlayerData", player.ToJson() }, { "hints", { { "earned", earned }, { "spent", spent } } } }.dump();
}

// Levels and balls go in exactly as listed, with no sorting or range check. The order matters
// where a test compares the JSON with the server's, because JSON arrays are equal only in the same
// order.
PlayerData Won(std::initializer_list<std::pair<int, int>> levelsAndStars, std::vector<int> balls = { 0 })
{
    PlayerData player;
    for (auto [number, stars] : levelsAndStars) {
        Level level(number);
        level.TS = stars;
        level.iC = true;
        player.LevelsProperty.push_back(level);
    }
    for (int ball : balls)
        player.Balls.emplace_back(ball);
    return player;
}

// Gives each test a freshly opened database. It is a member of the fixture while the server is a
// local of the test body, so the server is gone before the database it uses is destroyed.
class TheApi : public EitherStore {
protected:
    void SetUp() override
    {
        EitherStore::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to ask before
        // it opens a store that may not be there.
        if (!IsSkipped())
            database = Fresh().Open();
    }
    std::unique_ptr<Database> database;
};

TEST_P(TheApi, CreatesAnAnonymousPlayerKeepingOnlyAHashOfItsSecret)
{
    RunningServer server(*database);
    httplib::Client client = server.Client();
    Credentials player = NewPlayer(client);
    Credentials other = NewPlayer(client);
    EXPECT_NE(player.id, other.id);
    EXPECT_NE(player.secret, other.secret);
    EXPECT_EQ(player.secret.size(), 43u);

    std::optional<StoredPlayer> stored = database->FindPlayer(player.id);
    ASSERT_TRUE(stored);
    // Looks for the secret anywhere within the stored hash, so keeping it in plain text with
    // something added around it would fail too.
    EXPECT_EQ(stored->secretHash.find(player.secret), std::string::npos);
    // A salt of its own for each player means that equal secrets would not give equal hashes.
    EXPECT_NE(stored->salt, database->FindPlayer(other.id)->salt);

    httplib::Result shown = client.Get("/v1/players/" + player.id, Bearer(player.secret));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);
    // Compares the whole body: the name is null until one is chosen, and any extra field, such as
    // the secret, would fail the test.
    EXPECT_EQ(BodyOf(shown), Json({ { "player", player.id }, { "name", nullptr } }));
}

// curl -X POST sends no Content-Length at all, which httplib::Client never does: a raw request.
TEST_P(TheApi, CreatesAPlayerForAPostWithNoBodyAndNoLength)
{
    RunningServer server(*database);
    int connection = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // "Connection: close" is what ends the read loop below: on a connection kept alive, read would
    // go on waiting after the answer had arrived.
    std::string request = "POST /v1/players HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(write(connection, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    std::string answer;
    char buffer[1024];
    // The answer may arrive in pieces, so it is gathered until read gives 0 at the end of the
    // connection or -1 on an error.
    for (ssize_t count; (count = read(connection, buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(count));
    close(connection);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 201")) << answer;
    EXPECT_NE(answer.find("\"secret\":"), std::string::npos) << answer;
}

TEST_P(TheApi, RefusesEveryRequestWithoutThePlayersOwnSecretAndChangesNothing)
{
    RunningServer server(*database);
    httplib::Client client = server.Client();
    Credentials player = NewPlayer(client);
    Credentials other = NewPlayer(client);
    const std::string path = "/v1/players/" + player.id;
    const std::string sync = SyncBody("phone", Won({ { 1, 3 } }), 5, 0);

    // Each entry differs from a valid request in its credentials alone. The longer secret would
    // get through a comparison that stopped at the stored length, and the guessed one has the 43
    // characters of a real secret, so its form cannot be what gives it away.
    std::vector<std::pair<const char*, httplib::Headers>> refused {
        { "no credentials", {} },
        { "not a bearer secret", { { "Authorization", "Basic " + player.secret } } },
        { "another player's secret", Bearer(other.secret) },
        { "a secret one letter longer", Bearer(player.secret + "A") },
        { "an empty secret", Bearer("") },
        { "a guessed secret of the right form", Bearer(std::string(43, 'A')) },
    };
    for (const auto& attempt : refused) {
        const char* what = attempt.first;
        const httplib::Headers& headers = attempt.second;
        // Two reads and two writes, so the six kinds of credentials make 24 requests. The lambdas
        // hold `headers` by reference and run within the same pass of the loop, while it is still
        // alive.
        std::vector<std::function<httplib::Result()>> requests {
            [&] { return client.Get(path, headers); },
            [&] { return client.Put(path + "/name", headers, R"({"name": "Mallory"})", "application/json"); },
            [&] { return client.Get(path + "/progress", headers); },
            [&] { return client.Put(path + "/progress", headers, sync, "application/json"); },
        };
        for (const auto& request : requests) {
            httplib::Result result = request();
            // Stops the test when there was no answer, because the lines below dereference the
            // result.
            ASSERT_TRUE(result) << what;
            EXPECT_EQ(result->status, 401) << what << ": " << result->body;
            EXPECT_EQ(BodyOf(result).at("error"), "unauthorized") << what;
        }
    }
    // The name and progress bodies sent above were valid, so a server that stored first and
    // refused afterwards would be caught here.
    EXPECT_FALSE(database->FindPlayer(player.id)->name);
    EXPECT_FALSE(database->FindProgress(player.id));

    // An id no player has is refused the same way, and a path that is no player's id is not found.
    std::string unknown(32, 'f');
    // Answering 401 and not 404 keeps a caller from learning which ids exist.
    EXPECT_EQ(client.Get("/v1/players/" + unknown, Bearer(player.secret))->status, 401);
    httplib::Result notAnId = client.Get("/v1/players/" + player.id + "x", Bearer(player.secret));
    EXPECT_EQ(notAnId->status, 404);
    EXPECT_EQ(BodyOf(notAnId).at("error"), "not_found");
}

TEST_P(TheApi, GivesEachPlayerTheNameTheyChoseMadeUnique)
{
    RunningServer server(*database);
    httplib::Client client = server.Client();
    // Returns the name the server settled on, which may differ from the one asked for.
    auto choose = [&](const Credentials& player, const std::string& name) {
        httplib::Result result = client.Put("/v1/players/" + player.id + "/name", Bearer(player.secret), Json { { "name", name } }.dump(), "application/json");
        EXPECT_EQ(result ? result->status : 0, 200);
        return BodyOf(result).at("name").get<std::string>();
    };
    Credentials ann = NewPlayer(client);
    Credentials second = NewPlayer(client);
    Credentials third = NewPlayer(client);
    EXPECT_EQ(choose(ann, "Ann"), "Ann");
    // Names clash regardless of case, yet the player keeps the letters as typed and only gains a
    // number.
    EXPECT_EQ(choose(second, "ann"), "ann2");
    // The blanks around the name are dropped first. "Ann" is then taken, and so is "Ann2" through
    // the second player's "ann2", which leaves "Ann3".
    EXPECT_EQ(choose(third, "  Ann "), "Ann3");
    // A player's own name does not count as a clash, so choosing it again adds no number.
    EXPECT_EQ(choose(ann, "Ann"), "Ann");
    EXPECT_EQ(BodyOf(client.Get("/v1/players/" + second.id, Bearer(second.secret))).at("name"), "ann2");
}

TEST_P(TheApi, RefusesHostileInputWithAClearAnswerAndStoresNothing)
{
    RunningServer server(*database);
    httplib::Client client = server.Client();
    Credentials player = NewPlayer(client);
    const std::string name = "/v1/players/" + player.id + "/name";
    const std::string progress = "/v1/players/" + player.id + "/progress";
    // dump escapes control characters, so "Ann\x07" travels as valid JSON and has to be refused as
    // a name, not as a body that cannot be parsed.
    auto named = [](const std::string& text) { return Json { { "name", text } }.dump(); };
    PlayerData fourStars = Won({ { 1, 3 } });
    fourStars.LevelsProperty[0].TS = 4;

    struct Hostile {
        const char* what;
        std::string path;
        std::string body;
        int status;
        const char* error;
    };
    // The sizes choose which check answers: 20,000 characters exceed the 16,384 bytes of a body
    // and give 413, while the name of 10,000 and the 10,000 brackets of the nested bodies stay
    // below it and must be refused by the later checks.
    std::vector<Hostile> cases {
        { "a body over 16 KiB", name, named(std::string(20'000, 'x')), 413, "body_too_large" },
        { "JSON nested 5000 deep", name, std::string(5000, '[') + std::string(5000, ']'), 400, "bad_json" },
        { "not JSON", name, "name=Ann", 400, "bad_json" },
        { "a list, not an object", name, "[\"Ann\"]", 400, "bad_json" },
        { "a name that is a number", name, R"({"name": 7})", 400, "bad_name" },
        { "a name with a control character", name, named("Ann\x07"), 400, "bad_name" },
        { "a name with a newline", name, named("Ann\nBob"), 400, "bad_name" },
        { "a name of 10,000 characters", name, named(std::string(10'000, 'x')), 400, "bad_name" },
        { "a progress record with four stars", progress, SyncBody("phone", fourStars, 0, 0), 400, "bad_progress" },
        { "a progress record without its device", progress, R"({"PlayerData": {}, "hints": {}})", 400, "bad_progress" },
        { "progress nested 5000 deep", progress, std::string(5000, '[') + std::string(5000, ']'), 400, "bad_json" },
    };
    for (const Hostile& hostile : cases) {
        // Sent with the player's valid secret, so the refusal comes from the body and not from the
        // credentials.
        httplib::Result result = client.Put(hostile.path, Bearer(player.secret), hostile.body, "application/json");
        // A missing answer ends the test with the name of the case that caused it; the cases share
        // one server, so the later ones need it still running.
        ASSERT_TRUE(result) << hostile.what << ": " << httplib::to_string(result.error());
        EXPECT_EQ(result->status, hostile.status) << hostile.what << ": " << result->body;
        Json body = BodyOf(result);
        EXPECT_EQ(body.at("error"), hostile.error) << hostile.what;
        EXPECT_FALSE(body.at("message").get<std::string>().empty()) << hostile.what;
    }
    EXPECT_FALSE(database->FindPlayer(player.id)->name);
    EXPECT_FALSE(database->FindProgress(player.id));
}

// Both devices had synced once, then played offline; each then syncs, the phone twice (its first
// answer lost).
TEST_P(TheApi, MergesTwoDevicesPlayedOfflineIntoTheirUnionCountingHintsOnce)
{
    RunningServer server(*database);
    httplib::Client client = server.Client();
    Credentials player = NewPlayer(client);
    const std::string path = "/v1/players/" + player.id + "/progress";
    auto sync = [&](const std::string& body) {
        httplib::Result result = client.Put(path, Bearer(player.secret), body, "application/json");
        EXPECT_EQ(result ? result->status : 0, 200) << (result ? result->body : "");
        return BodyOf(result);
    };
    // Reading before any sync gives a fresh record at revision 0 with the three starting hints; it
    // is not an error.
    Json fresh = BodyOf(client.Get(path, Bearer(player.secret)));
    EXPECT_EQ(fresh.at("revision"), 0);
    EXPECT_EQ(fresh.at("PlayerData").at("Hints"), 3);

    EXPECT_EQ(sync(SyncBody("phone", Won({ { 1, 1 } }), 0, 0)).at("revision"), 1);
    // The tablet brings the same stars as the phone, yet its first sync still raises the revision.
    EXPECT_EQ(sync(SyncBody("tablet", Won({ { 1, 1 } }), 0, 0)).at("revision"), 2);

    // Kept in a variable so that the very same body can be sent again below, as a device does when
    // it never saw the answer.
    std::string phone = SyncBody("phone", Won({ { 1, 3 }, { 2, 2 } }, { 0, 3 }), 2, 1);
    sync(phone);
    Json merged = sync(SyncBody("tablet", Won({ { 1, 1 }, { 3, 3 } }), 0, 1));
    Json again = sync(phone);

    // Level 1 keeps the phone's three stars over the tablet's one, level 2 and ball 3 come from
    // the phone alone, and level 3 from the tablet alone.
    PlayerData bothDevices = Won({ { 1, 3 }, { 2, 2 }, { 3, 3 } }, { 0, 3 });
    // Three to start with, two earned and one spent on the phone, one spent on the tablet: 3
    // hints. Counting the phone's repeated sync again would give 4.
    bothDevices.Hints = 3 + 2 - 1 - 1;
    EXPECT_EQ(merged.at("PlayerData"), bothDevices.ToJson());
    EXPECT_EQ(merged.at("revision"), 4);
    // The repeated sync must change nothing at all, and since the whole answers are compared, the
    // revision must stay at 4 too.
    EXPECT_EQ(again, merged);
    EXPECT_EQ(BodyOf(client.Get(path, Bearer(player.secret))), merged);
    EXPECT_EQ(database->FindProgress(player.id)->revision, 4);
}

// A clock the test moves, read from the server's threads.
struct TestClock {
    // Atomic because the test's thread writes it while the server's threads read it.
    std::atomic<std::int64_t> minutes { 0 };
    RateLimiter::Clock Reader()
    {
        // The time stands still until the test moves it, so a slow run cannot slip into the next
        // minute. The function holds a pointer to this clock, which therefore has to outlive the
        // server; the test declares it first for that reason.
        return [this] { return std::chrono::steady_clock::time_point(std::chrono::minutes(minutes.load())); };
    }
};

TEST_P(TheApi, LimitsRequestsPerPlayerAndPerAddress)
{
    TestClock clock;
    RunningServer server(*database, { .requestsPerAddressPerMinute = 7, .requestsPerPlayerPerMinute = 2, .clock = clock.Reader() });
    httplib::Client client = server.Client();
    auto status = [&](const Credentials& player) { return client.Get("/v1/players/" + player.id, Bearer(player.secret))->status; };
    Credentials busy = NewPlayer(client);
    EXPECT_EQ(status(busy), 200);
    EXPECT_EQ(status(busy), 200);
    // The player's third request within the minute, one over the limit of two. It is the address's
    // fourth and counts there although it is refused.
    httplib::Result refused = client.Get("/v1/players/" + busy.id, Bearer(busy.secret));
    EXPECT_EQ(refused->status, 429);
    EXPECT_EQ(BodyOf(refused).at("error"), "too_many_requests");
    // Creating this player is the address's fifth request and the two reads are its sixth and
    // seventh. They pass because the busy player's used-up allowance is not shared.
    Credentials calm = NewPlayer(client);
    EXPECT_EQ(status(calm), 200);
    EXPECT_EQ(status(calm), 200);
    EXPECT_EQ(client.Post("/v1/players")->status, 429);   // the address's eighth request
    // Moving the clock on by one minute is enough for both limits to let the busy player through
    // again.
    clock.minutes = 1;
    EXPECT_EQ(status(busy), 200);
}

TEST_P(TheApi, WritesALineARequestAndNoSecretToItsLog)
{
    RunningServer server(*database);
    httplib::Client client = server.Client();
    Credentials player = NewPlayer(client);
    Credentials other = NewPlayer(client);
    client.Get("/v1/players/" + player.id, Bearer(player.secret));
    // Uses the other player's secret on purpose: a refused request must not leave the secret it
    // came with in the log either.
    client.Put("/v1/players/" + player.id + "/name", Bearer(other.secret), R"({"name": "Eve"})", "application/json");
    client.Put("/v1/players/" + player.id + "/progress", Bearer(player.secret), SyncBody("phone", Won({ { 1, 2 } }), 0, 0),
        "application/json");
    // The server is stopped before its log is read, so the lines of all five requests are there to
    // count.
    std::vector<std::string> lines = server.StopAndReadLog();
    // Has to hold before the lines below index into the list. The two creations come first, so the
    // refused name change is lines[3].
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "POST /v1/players 201 127.0.0.1");
    EXPECT_EQ(lines[3], "PUT /v1/players/" + player.id + "/name 401 127.0.0.1");
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(player.secret), std::string::npos) << line;
        EXPECT_EQ(line.find(other.secret), std::string::npos) << line;
    }
}

// Runs every test above against both stores, which holds them to the same behaviour; the fixture
// may skip a store.
INSTANTIATE_TEST_SUITE_P(Stores, TheApi, ::testing::Values(Store::SQLite, Store::PostgreSQL), StoreName);

}
}
