// The game against the real brimoza-server on loopback, both as a player runs them: the game headless
// on its scenario runner, the server as a process of its own on a free port. What the game shows is
// checked by the scripts; what the server and the device keep is checked here.
#include "progress/JsonRecord.h"
#include "support/RunInProcess.h"
#include "support/ScratchFolder.h"
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimoza::testing {
namespace {

// brimoza-server on 127.0.0.1 at a port of its choosing, killed at the end of the test at the latest.
class Server {
public:
    explicit Server(const std::filesystem::path& data)
    {
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("no pipe");
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            std::string folder = data.string();
            std::vector<char*> argv { const_cast<char*>(BRIMOZA_SERVER), const_cast<char*>("--data"), folder.data(),
                const_cast<char*>("--listen"), const_cast<char*>("127.0.0.1:0"), const_cast<char*>("--verifiers"),
                const_cast<char*>("1"), nullptr };
            execv(BRIMOZA_SERVER, argv.data());
            _exit(127);
        }
        close(out[1]);
        m_out = fdopen(out[0], "r");
        // "brimoza-server: ..., listening on http://127.0.0.1:PORT/v1/"
        char line[512];
        std::string first = fgets(line, sizeof line, m_out) ? line : "";
        const std::string mark = "listening on http://127.0.0.1:";
        std::size_t at = first.find(mark);
        m_port = at == std::string::npos ? 0 : std::atoi(first.c_str() + at + mark.size());
    }
    ~Server()
    {
        Stop();
        fclose(m_out);
    }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        m_pid = -1;
    }
    int Port() const { return m_port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    pid_t m_pid { -1 };
    FILE* m_out { nullptr };
    int m_port { 0 };
};

class ConnectEndToEnd : public ::testing::Test {
protected:
    ConnectEndToEnd()
    {
        std::filesystem::create_directories(data);
        std::ofstream(data / "ads.json") << R"({"privacyDialog": false})";
    }

    // Plays the script on the game headless, pointed at `server`; fails the test when it fails.
    void Play(const std::string& name, const std::string& script, const std::string& server)
    {
        std::filesystem::path file = folder.Path() / (name + ".scenario");
        std::ofstream(file) << script;
        Outcome played = Brimoza({ "--headless", "--data-dir", data.string(), "--server", server, "--script", file.string() });
        ASSERT_EQ(played.code, 0) << name << ":\n"
                                  << played.err << played.out;
    }

    // A stored preference as the prefs command prints it, or none.
    std::optional<Json> Pref(const std::string& key)
    {
        Outcome read = Brimoza({ "prefs", "--data-dir", data.string(), "get", key });
        if (read.code != 0)
            return std::nullopt;
        return Json::parse(read.out);
    }

    // The player record the server keeps for the device's account.
    Json ServerRecord(const Server& server)
    {
        std::optional<Json> account = Pref("CloudAccount");
        EXPECT_TRUE(account);
        if (!account)
            return {};
        httplib::Client client("127.0.0.1", server.Port());
        auto answer = client.Get("/v1/players/" + (*account)["player"].get<std::string>() + "/progress",
            httplib::Headers { { "Authorization", "Bearer " + (*account)["secret"].get<std::string>() } });
        EXPECT_TRUE(answer);
        EXPECT_EQ(answer ? answer->status : 0, 200);
        return answer ? Json::parse(answer->body)["PlayerData"] : Json();
    }

    ScratchFolder folder;
    std::filesystem::path data { folder.Path() / "data" };
};

const std::string Connect = R"(
wait 3
tap SettingsButton
wait 1.5
tap ConnectButton
wait-online
)";

std::string WinLevel(int level)
{
    return "load " + std::to_string(level + 1) + "\nwait 2.5\nlaunch-hint\nwait 5\nexpect analytics Level_Win " + std::to_string(level) + "\n";
}

// Whether the record holds that level won.
bool Won(const Json& record, int level)
{
    for (const Json& entry : record["LevelsProperty"])
        if (entry["LN"] == level)
            return entry["iC"].get<bool>();
    return false;
}

TEST_F(ConnectEndToEnd, AWonLevelReachesTheServerAndOneWonOfflineGoesUpOnTheNextStart)
{
    Server server(folder.Path() / "server");
    ASSERT_GT(server.Port(), 0);
    Play("connect", "set-pref isTutorial 2" + Connect + "expect text InformationText Progress synced successfully.\n", server.Url());
    std::optional<Json> account = Pref("CloudAccount");
    ASSERT_TRUE(account);
    EXPECT_FALSE(Won(ServerRecord(server), 1));

    Play("win", WinLevel(1), server.Url());
    Play("sync", Connect + "expect text InformationText Progress synced successfully.\n", server.Url());
    Json synced = ServerRecord(server);
    EXPECT_TRUE(Won(synced, 1));
    EXPECT_EQ(synced, *Pref("PlayerData"));

    // The server gone: the win stays on the device, the account too, and the player is told.
    std::string address = server.Url();
    server.Stop();
    Play("offline-win", WinLevel(2), address);
    Play("offline-connect", Connect + "expect text InformationText Please connect to the internet.\n", address);
    EXPECT_TRUE(Won(*Pref("PlayerData"), 2));
    EXPECT_EQ(Pref("CloudAccount"), account);

    // Back on another port: the game's start syncs what was won meanwhile, untold.
    Server again(folder.Path() / "server");
    ASSERT_GT(again.Port(), 0);
    Play("restart", "wait 1\nwait-online\nexpect log Progress synced: revision 3, 3 levels\n", again.Url());
    Json later = ServerRecord(again);
    EXPECT_TRUE(Won(later, 1));
    EXPECT_TRUE(Won(later, 2));

    std::ifstream log(data / "debug.log");
    std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("Progress synced"), std::string::npos);
    EXPECT_EQ(logged.find((*account)["secret"].get<std::string>()), std::string::npos) << "the secret is in debug.log";
}

TEST_F(ConnectEndToEnd, SignOutForgetsTheAccountKeepsTheProgressAndTheNextConnectIsANewPlayer)
{
    Server server(folder.Path() / "server");
    ASSERT_GT(server.Port(), 0);
    Play("connect", "set-pref isTutorial 2" + Connect, server.Url());
    Play("win", WinLevel(1), server.Url());
    std::optional<Json> first = Pref("CloudAccount");
    ASSERT_TRUE(first);

    Play("sign-out", "wait 3\ntap SettingsButton\nwait 1.5\ntap SignOutButton\nwait 1\ntap ConfirmationYes\nwait 1\n", server.Url());
    EXPECT_FALSE(Pref("CloudAccount"));
    EXPECT_TRUE(Won(*Pref("PlayerData"), 1));

    Play("connect-again", Connect + "expect text InformationText Progress synced successfully.\n", server.Url());
    std::optional<Json> second = Pref("CloudAccount");
    ASSERT_TRUE(second);
    EXPECT_NE((*second)["player"], (*first)["player"]);
    EXPECT_TRUE(Won(ServerRecord(server), 1));
}

}
}
