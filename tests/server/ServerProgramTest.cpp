// brimoza-server itself, as a process: its command line, its address, a stop by SIGTERM, its
// SQLite store still there when it starts again, and the verifier processes it starts of itself.
#include "SpeedRuns.h"
#include "support/ScratchFolder.h"
#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace brimoza::server::testing {
namespace {

// Runs the server program as a child process with its standard output and error on two pipes. The
// constructor starts it, OutLine reads what it prints while it runs, and Signal followed by Wait
// ends it and gives its exit status. Err reads up to the end of the stream, so it belongs after
// Wait.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> arguments)
    {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            throw std::runtime_error("no pipe");
        // The child turns the write ends of the pipes into its standard streams before execv,
        // which keeps those descriptors open in the new program.
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(out[0]);
            close(err[0]);
            // execv wants an array of mutable pointers ended by a null one. The entries point into
            // `arguments`, which lives until the program is replaced.
            std::vector<char*> argv { const_cast<char*>(BRIMOZA_SERVER) };
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(BRIMOZA_SERVER, argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and buffered output
            // copied from the test process, and 127 can't be mistaken for the status 2 of a
            // refused command line.
            _exit(127);
        }
        // The parent must give up its copies of the write ends: a pipe reports its end only when
        // no writer is left, so Err would otherwise wait for ever.
        close(out[1]);
        close(err[1]);
        m_out = fdopen(out[0], "r");
        m_err = err[0];
    }
    ~ServerProcess()
    {
        // A child already waited for must not be killed, as its number may belong to another
        // process by then. A test that stops early at a failed ASSERT still leaves no server
        // running.
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            Wait();
        }
        fclose(m_out);
        close(m_err);
    }

    // Blocks until the server has printed a line, which is returned with its newline. Empty when
    // the output ended first, which ListeningPort turns into 0.
    std::string OutLine()
    {
        char line[512];
        return fgets(line, sizeof line, m_out) ? std::string(line) : std::string();
    }
    std::string Err()
    {
        std::string text;
        char buffer[512];
        for (ssize_t count; (count = read(m_err, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    }
    void Signal(int signal) { kill(m_pid, signal); }
    int Wait()
    {
        int status = 0;
        // A signal arriving in the test process can interrupt the wait, which is then simply taken
        // up again.
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        m_ended = true;
        // A death by signal is reported the way a shell does: SIGKILL, number 9, gives 137, so it
        // can't pass for a clean 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid { -1 };
    bool m_ended { false };
    FILE* m_out { nullptr };
    int m_err { -1 };
};

// The port in "brimoza-server: ..., listening on http://127.0.0.1:PORT/v1/".
int ListeningPort(const std::string& line)
{
    const std::string mark = "listening on http://127.0.0.1:";
    std::size_t at = line.find(mark);
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + mark.size());
}

TEST(ServerProgram, RefusesABadCommandLineWithItsReason)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* saying;
    };
    for (const Case& test : { Case { { "--port", "80" }, "unknown option --port" }, Case { { "--listen", "8765" }, "HOST:PORT" },
             Case { { "--database", "mysql://x" }, "postgresql://" }, Case { { "--data" }, "needs a value" },
             Case { { "--data", "a", "--database", "postgresql://x" }, "give one" },
             Case { { "--player-limit", "0" }, "1 to 1000000" }, Case { { "--verifiers", "0" }, "1 to 64" },
             Case { { "--verify-queue", "many" }, "1 to 100000" } }) {
        // Each of these servers must end by itself, with status 2, since Wait sends no signal and
        // would block on one that started serving.
        ServerProcess server(test.arguments);
        EXPECT_EQ(server.Wait(), 2) << test.arguments[0];
        EXPECT_NE(server.Err().find(test.saying), std::string::npos) << test.arguments[0];
    }
}

TEST(ServerProgram, ServesOnLoopbackStopsOnSigtermAndKeepsItsPlayers)
{
    ScratchFolder folder;
    const std::string data = (folder.Path() / "server").string();
    std::string id;
    std::string secret;
    {
        // Port 0 lets the system choose a free one, so that tests can't collide. The printed line
        // is the only place to learn which it was.
        ServerProcess server({ "--data", data, "--listen", "127.0.0.1:0" });
        std::string line = server.OutLine();
        EXPECT_NE(line.find("SQLite " + data + "/server.sqlite"), std::string::npos) << line;
        int port = ListeningPort(line);
        ASSERT_GT(port, 0) << line << server.Err();
        httplib::Client client("127.0.0.1", port);
        httplib::Result created = client.Post("/v1/players");
        ASSERT_TRUE(created);
        ASSERT_EQ(created->status, 201);
        auto body = nlohmann::json::parse(created->body);
        id = body.at("player");
        secret = body.at("secret");
        server.Signal(SIGTERM);
        // A 0 shows that the server caught the signal and finished in order; dying of SIGTERM,
        // number 15, would give 143.
        EXPECT_EQ(server.Wait(), 0);
        std::string log = server.Err();
        EXPECT_NE(log.find("POST /v1/players 201 127.0.0.1"), std::string::npos) << log;
        // The secret is a player's credential, so the log may name the request but never hold it.
        EXPECT_EQ(log.find(secret), std::string::npos);
    }
    // The first server has ended by now, so what this one knows of the player can come only from
    // the data folder they share.
    ServerProcess again({ "--data", data, "--listen", "127.0.0.1:0" });
    int port = ListeningPort(again.OutLine());
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    httplib::Result shown = client.Get("/v1/players/" + id, { { "Authorization", "Bearer " + secret } });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);
}

TEST(ServerProgram, VerifiesARunWithAVerifierProcessOfItsOwn)
{
    ScratchFolder folder;
    ServerProcess server({ "--data", (folder.Path() / "server").string(), "--listen", "127.0.0.1:0", "--verifiers", "1", "--assets",
        BRIMOZA_ASSET_DIR });
    int port = ListeningPort(server.OutLine());
    ASSERT_GT(port, 0) << server.Err();
    httplib::Client client("127.0.0.1", port);
    auto player = nlohmann::json::parse(client.Post("/v1/players")->body);
    httplib::Headers headers { { "Authorization", "Bearer " + player.at("secret").get<std::string>() }, { "Idempotency-Key", "k" } };
    // HonestRun flies the levels in the test process the first time it is asked for, and hands out
    // the kept run after that.
    httplib::Result submitted = client.Post("/v1/players/" + player.at("player").get<std::string>() + "/runs", headers, ReplayText(HonestRun()), "application/json");
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->status, 201) << submitted->body;
    // The submission's own answer carries the verdict, so nothing has to be polled before the
    // server is stopped.
    EXPECT_EQ(nlohmann::json::parse(submitted->body).at("ranked"), true);
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}
}
