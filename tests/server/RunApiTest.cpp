#include "ApiClient.h"
#include "RunningServer.h"
#include "SpeedRuns.h"
#include "TestDatabases.h"
#include "core/Clock.h"
#include "level/LevelController.h"
#include <algorithm>
#include <future>
#include <tuple>

namespace brimoza::server::testing {
namespace {

int StepsOnTheClock(const Replay& run)
{
    int steps = 0;
    for (const ReplayAttempt& attempt : run.attempts)
        steps += ClockSteps(attempt);
    return steps;
}

// The verifiers are this build's brimoza-server, as the server starts its own.
ApiSettings WithVerifiers(ApiSettings settings = {})
{
    settings.verifiers.program = BRIMOZA_SERVER;
    return settings;
}

class TheRuns : public EitherStore {
protected:
    void SetUp() override
    {
        EitherStore::SetUp();
        if (!IsSkipped())
            database = Fresh().Open();
    }

    static httplib::Result Submit(httplib::Client& client, const Credentials& player, const std::string& key, const std::string& replay)
    {
        httplib::Headers headers = Bearer(player.secret);
        headers.emplace("Idempotency-Key", key);
        return client.Post("/v1/players/" + player.id + "/runs", headers, replay, "application/json");
    }

    std::unique_ptr<Database> database;
};

TEST_P(TheRuns, RanksAnHonestRunWithTheTimeItsStepsMake)
{
    RunningServer server(*database, WithVerifiers());
    httplib::Client client = server.Client();
    Credentials player = NewPlayer(client);
    client.Put("/v1/players/" + player.id + "/name", Bearer(player.secret), R"({"name": "Ann"})", "application/json");
    const Replay& run = HonestRun();
    ASSERT_EQ(run.attempts.size(), Runs().Files().size());
    int steps = StepsOnTheClock(run);
    std::string time = LevelController::ClockText(static_cast<float>(steps * Clock::FixedStep));

    httplib::Result submitted = Submit(client, player, "first-run", ReplayText(run));
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->status, 201) << submitted->body;
    Json answer = BodyOf(submitted);
    EXPECT_EQ(answer.at("ranked"), true);
    EXPECT_EQ(answer.at("levelsWon"), run.attempts.size());
    EXPECT_EQ(answer.at("clockSteps"), steps);
    EXPECT_EQ(answer.at("time"), time);
    EXPECT_EQ(answer.at("rank"), 1);

    Json table = BodyOf(client.Get("/v1/leaderboard?player=" + player.id));
    Json row { { "rank", 1 }, { "name", "Ann" }, { "time", time }, { "clockSteps", steps } };
    EXPECT_EQ(table, Json({ { "top", { row } }, { "player", { { "rank", 1 }, { "around", { row } } } } }));
}

Replay Changed(const std::function<void(Replay&)>& change)
{
    Replay changed = HonestRun();
    change(changed);
    return changed;
}

// Each is refused with its reason, stored as refused (a retry is told the same), and never ranked.
TEST_P(TheRuns, RefusesARunThatDoesNotReproduceAndSaysWhy)
{
    RunningServer server(*database, WithVerifiers());
    httplib::Client client = server.Client();
    Credentials player = NewPlayer(client);
    const std::size_t last = HonestRun().attempts.size() - 1;
    const std::string lastLevel = HonestRun().attempts[last].level;
    const int lastEnd = HonestRun().attempts[last].endStep;
    struct Cheat {
        const char* what;
        Replay run;
        std::string reason;
    };
    const Cheat cheats[] = {
        { "the time edited", Changed([&](Replay& run) { run.attempts[last].endStep -= 1; }),
            "attempt " + std::to_string(last + 1) + " (" + lastLevel + ") does not reproduce: it claims won on step " + std::to_string(lastEnd - 1)
                + "; played again it won on step " + std::to_string(lastEnd) },
        { "a launch moved one step", Changed([](Replay& run) { run.attempts[9].launch->step += 1; }),
            "attempt 10 (level10.json) does not reproduce: it claims won on step " },
        { "a level swapped", Changed([](Replay& run) { std::swap(run.attempts[1], run.attempts[2]); }),
            "attempt 2 (level03.json) is level 3, where the run goes on with level 2" },
        { "a pause stretched over a flight", Changed([](Replay& run) { run.attempts[4].pauses = { { 1, run.attempts[4].endStep } }; }),
            "attempt 5 (level05.json) stops the clock for " },
        { "the last level left out", Changed([](Replay& run) { run.attempts.pop_back(); }),
            "the run won " + std::to_string(last) + " of the " + std::to_string(last + 1) + " levels since its start: only a run of every level is ranked" },
        { "one level's replay", Changed([](Replay& run) {
             run.speedRun = false;
             run.attempts.resize(1);
         }),
            "the replay is one level's, not a speed run's" },
    };
    for (const Cheat& cheat : cheats) {
        std::string key = std::string("cheat-") + std::to_string(&cheat - cheats);
        for (int retry = 0; retry < 2; ++retry) {
            httplib::Result refused = Submit(client, player, key, ReplayText(cheat.run));
            ASSERT_TRUE(refused) << cheat.what;
            EXPECT_EQ(refused->status, 422) << cheat.what << ": " << refused->body;
            Json answer = BodyOf(refused);
            EXPECT_EQ(answer.at("error"), "run_refused") << cheat.what;
            EXPECT_TRUE(answer.at("message").get<std::string>().starts_with(cheat.reason)) << cheat.what << ": " << answer.at("message");
        }
        std::optional<StoredRun> stored = database->FindRun(player.id, key);
        ASSERT_TRUE(stored) << cheat.what;
        EXPECT_FALSE(stored->ranked) << cheat.what;
    }
    EXPECT_EQ(BodyOf(client.Get("/v1/leaderboard?player=" + player.id)), Json({ { "top", Json::array() }, { "player", nullptr } }));
}

// The answer was lost, so the device sends the run again with its key: to this node, and to another
// at the same moment. Every answer is the first's and the run is stored once.
TEST_P(TheRuns, CountsARunSentAgainWithItsKeyOnce)
{
    std::unique_ptr<Database> otherConnection = Fresh().Open();
    RunningServer node(*database, WithVerifiers());
    RunningServer otherNode(*otherConnection, WithVerifiers());
    httplib::Client client = node.Client();
    Credentials player = NewPlayer(client);
    const std::string run = ReplayText(HonestRun());

    auto sendTo = [&](RunningServer& server) {
        return std::async(std::launch::async, [&server, &player, &run] {
            httplib::Client own = server.Client();
            httplib::Result result = Submit(own, player, "once", run);
            return result ? std::make_pair(result->status, result->body) : std::make_pair(0, std::string());
        });
    };
    auto atOnce = sendTo(node);
    auto atTheOther = sendTo(otherNode);
    std::pair<int, std::string> first = atOnce.get();
    EXPECT_EQ(first.first, 201) << first.second;
    EXPECT_EQ(atTheOther.get(), first);
    httplib::Result again = Submit(client, player, "once", run);
    ASSERT_TRUE(again);
    EXPECT_EQ(std::make_pair(again->status, again->body), first);

    std::optional<StoredRun> stored = database->FindRun(player.id, "once");
    ASSERT_TRUE(stored);
    EXPECT_EQ(Json::parse(first.second).at("run"), stored->number);
    httplib::Result otherRun = Submit(client, player, "once", ReplayText(HonestRun(2)));
    EXPECT_EQ(otherRun->status, 409);
    EXPECT_EQ(BodyOf(otherRun).at("error"), "key_reused");
}

// Five players, one of them with a slower second run; the table's top is 2 here and a player sees
// one neighbour on each side.
TEST_P(TheRuns, ShowsTheTopAndAPlayersRankAmongItsNeighbours)
{
    RunningServer server(*database, WithVerifiers({ .leaderboardTop = 2, .leaderboardNeighbours = 1 }));
    httplib::Client client = server.Client();
    struct Entry {
        std::string name;
        int steps;
    };
    std::vector<Entry> expected;
    std::vector<Credentials> players;
    for (int i = 0; i < 5; ++i) {
        Credentials player = NewPlayer(client);
        std::string name = "Runner" + std::to_string(i + 1);
        client.Put("/v1/players/" + player.id + "/name", Bearer(player.secret), Json { { "name", name } }.dump(), "application/json");
        httplib::Result submitted = Submit(client, player, "run", ReplayText(HonestRun(i * 4)));
        ASSERT_TRUE(submitted);
        ASSERT_EQ(submitted->status, 201) << submitted->body;
        expected.push_back({ name, StepsOnTheClock(HonestRun(i * 4)) });
        players.push_back(player);
    }
    // The first runner's slowest run is not their best, and counts for nothing.
    std::size_t slowest = static_cast<std::size_t>(
        std::max_element(expected.begin(), expected.end(), [](const Entry& a, const Entry& b) { return a.steps < b.steps; }) - expected.begin());
    if (slowest != 0) {
        ASSERT_EQ(Submit(client, players[0], "slower", ReplayText(HonestRun(static_cast<int>(slowest) * 4)))->status, 201);
    }
    std::stable_sort(expected.begin(), expected.end(), [](const Entry& a, const Entry& b) { return a.steps < b.steps; });
    ASSERT_LT(expected[2].steps, expected[3].steps) << "the runs should differ in time";

    auto row = [&](int rank) {
        const Entry& entry = expected[static_cast<std::size_t>(rank - 1)];
        return Json { { "rank", rank }, { "name", entry.name }, { "time", LevelController::ClockText(static_cast<float>(entry.steps * Clock::FixedStep)) },
            { "clockSteps", entry.steps } };
    };
    const Credentials& fourth = players[static_cast<std::size_t>(std::stoi(expected[3].name.substr(6)) - 1)];
    Json table = BodyOf(client.Get("/v1/leaderboard?player=" + fourth.id));
    EXPECT_EQ(table.at("top"), Json({ row(1), row(2) }));
    EXPECT_EQ(table.at("player"), Json({ { "rank", 4 }, { "around", { row(3), row(4), row(5) } } }));
    EXPECT_EQ(BodyOf(client.Get("/v1/leaderboard")), Json({ { "top", { row(1), row(2) } }, { "player", nullptr } }));
}

TEST_P(TheRuns, RefusesASubmissionOutOfBoundsWithAClearAnswerAndStoresNothing)
{
    RunningServer server(*database, WithVerifiers());
    httplib::Client client = server.Client();
    Credentials player = NewPlayer(client);
    const std::string run = ReplayText(HonestRun());
    Replay longest = HonestRun();
    while (longest.attempts.size() <= MostReplayAttempts)
        longest.attempts.push_back(longest.attempts.front());
    Replay restartedOften = HonestRun();
    restartedOften.attempts.front().end = AttemptEnd::Restarted;
    restartedOften.attempts.resize(1);
    restartedOften.attempts.resize(257, restartedOften.attempts.front());
    Replay overAnHour = HonestRun();
    for (ReplayAttempt& attempt : overAnHour.attempts)
        attempt.endStep = MostReplaySteps;
    struct Bad {
        const char* what;
        std::string key;
        std::string body;
        int status;
        const char* error;
    };
    const Bad cases[] = {
        { "no key", "", run, 400, "bad_key" },
        { "a key with a space", "my run", run, 400, "bad_key" },
        { "a key of 65 letters", std::string(65, 'k'), run, 400, "bad_key" },
        { "a body over 256 KiB", "big", std::string(300'000, ' ') + run, 413, "body_too_large" },
        { "more attempts than a replay holds", "long", ReplayText(longest), 400, "bad_replay" },
        { "257 attempts", "restarts", ReplayText(restartedOften), 400, "run_too_long" },
        { "over an hour of steps", "slow", ReplayText(overAnHour), 400, "run_too_long" },
        { "not JSON", "text", "fast run, trust me", 400, "bad_replay" },
        { "cut short", "cut", run.substr(0, run.size() / 2), 400, "bad_replay" },
    };
    for (const Bad& bad : cases) {
        httplib::Result result = Submit(client, player, bad.key, bad.body);
        ASSERT_TRUE(result) << bad.what << ": " << httplib::to_string(result.error());
        EXPECT_EQ(result->status, bad.status) << bad.what << ": " << result->body;
        Json body = BodyOf(result);
        EXPECT_EQ(body.at("error"), bad.error) << bad.what;
        EXPECT_FALSE(body.at("message").get<std::string>().empty()) << bad.what;
        EXPECT_FALSE(database->FindRun(player.id, bad.key)) << bad.what;
    }
    httplib::Result notAnId = client.Get("/v1/leaderboard?player=me");
    EXPECT_EQ(notAnId->status, 400);
    EXPECT_EQ(BodyOf(notAnId).at("error"), "bad_player");
    EXPECT_EQ(BodyOf(client.Get("/v1/leaderboard")).at("top"), Json::array());
}

// A verifier that cannot be started, or a queue with no room (none at all here), fails the
// submission with an answer that says to send it again, and stores nothing.
TEST_P(TheRuns, AnswersARunThatCouldNotBeVerifiedWithARetry)
{
    ApiSettings notStarted;
    notStarted.verifiers.program = "/nonexistent/brimoza-server";
    ApiSettings noRoom = WithVerifiers();
    noRoom.verifiers.queue = 0;
    const std::tuple<const char*, ApiSettings, const char*> cases[] = {
        { "no verifier program", notStarted, "verifier_failed" },
        { "a full queue", noRoom, "busy" },
    };
    for (const auto& [what, settings, error] : cases) {
        RunningServer server(*database, settings);
        httplib::Client client = server.Client();
        Credentials player = NewPlayer(client);
        httplib::Result result = Submit(client, player, "k", ReplayText(HonestRun()));
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(result->status, 503) << what;
        Json body = BodyOf(result);
        EXPECT_EQ(body.at("error"), error) << what;
        EXPECT_NE(body.at("message").get<std::string>().find("same key"), std::string::npos) << what;
        EXPECT_FALSE(database->FindRun(player.id, "k")) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, TheRuns, ::testing::Values(Store::SQLite, Store::PostgreSQL), StoreName);

}
}
