#include "server/ServerProgram.h"
#include "server/ApiServer.h"
#include "server/RunVerdict.h"
#include "server/PostgresDatabase.h"
#include "server/ServerOptions.h"
#include "server/SqliteDatabase.h"
#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace brimoza::server {

namespace {
std::unique_ptr<Database> OpenDatabase(const ServerOptions& options)
{
    if (!options.databaseUrl.empty())
        return std::make_unique<PostgresDatabase>(options.databaseUrl);
    return std::make_unique<SqliteDatabase>(options.dataFolder);
}

// The verdicts go out on a copy of standard output, and standard output itself to standard error, so
// that nothing the game may print in between can be taken for one.
int RunVerifier(const ServerOptions& options)
{
    int verdicts = dup(STDOUT_FILENO);
    std::FILE* out = verdicts < 0 ? nullptr : fdopen(verdicts, "w");
    if (!out || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::cerr << "brimoza-server --verifier: cannot set up its output\n";
        return 1;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(options.assetDir, error)) {
        std::cerr << "brimoza-server --verifier: the game's assets are missing: " << options.assetDir.string() << " is not a folder\n";
        return 1;
    }
    int code = ServeVerifications(options.assetDir, std::cin, out);
    std::fclose(out);
    return code;
}

// Blocked in every thread, so that only the waiting thread takes them, and stops the server from
// there rather than from inside a signal handler.
sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}
}

int RunServer(const std::vector<std::string>& arguments)
{
    auto read = ReadServerOptions(arguments);
    if (auto* problem = std::get_if<std::string>(&read)) {
        std::cerr << "brimoza-server: " << *problem << "\n"
                  << ServerUsage;
        return 2;
    }
    const ServerOptions& options = std::get<ServerOptions>(read);
    if (options.help) {
        std::cout << ServerUsage;
        return 0;
    }
    if (options.verifier)
        return RunVerifier(options);
    sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        std::unique_ptr<Database> database = OpenDatabase(options);
        ServerLog log;
        ApiServer api(*database, log,
            { .requestsPerAddressPerMinute = options.requestsPerAddressPerMinute,
                .requestsPerPlayerPerMinute = options.requestsPerPlayerPerMinute,
                .verifiers = { .assetDir = options.assetDir,
                    .workers = options.verifiers,
                    .queue = static_cast<std::size_t>(options.verifyQueue) } });
        int port = api.Bind(options.host, options.port);
        std::cout << "brimoza-server: " << database->Describe() << ", listening on http://" << options.host << ":" << port
                  << "/v1/" << std::endl;
        std::atomic<bool> signalled { false };
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&signals, &signal);
            signalled = true;
            api.Stop();
        });
        api.Run();
        // Run() may also end on its own (the listening socket failed): wake the waiting thread.
        if (!signalled)
            pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        std::cout << "brimoza-server: stopped" << std::endl;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "brimoza-server: " << error.what() << "\n";
        return 1;
    }
}

}
