/*
 * Checks which addresses OpenWebAddress lets through, reading its return value and the line it
 * leaves in the runtime's log, and then whether a screen hears of a browser that could not be
 * started. The second part puts a FakeBrowser in the desktop's place and runs the runtime until
 * the callback comes or the wait is over.
 */
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/platform/WebAddress.h"
#include "core/ui/Label.h"
#include "support/FakeBrowser.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

TEST(WebAddressTest, OpensOnlyHttpAndHttpsAddresses)
{
    // Besides other schemes, these cover an empty string, a scheme with nothing after it, and a
    // space, newline or tab inside an otherwise good address.
    const char* refused[] = { "file:///etc/passwd", "javascript:alert(1)", "https://x y", "ftp://a", "", "https://",
        "http://a\nb", "mailto:someone@example.org", "HTTPS://a\tb" };
    // The last one shows that the scheme is matched whatever its case.
    const char* allowed[] = { "https://example.org/a?b=c", "http://example.org", "HTTPS://Example.org/Page" };

    Runtime runtime(RuntimeConfig {});
    for (const char* url : refused) {
        EXPECT_FALSE(OpenWebAddress(url)) << url;
        EXPECT_TRUE(runtime.Log().Lines().back().starts_with("Refused to open ")) << url;
        EXPECT_TRUE(runtime.Log().Lines().back().ends_with(": only http and https addresses are opened")) << url;
    }
    EXPECT_TRUE(runtime.Log().Contains("Refused to open file:///etc/passwd: only http and https addresses are opened"));
    EXPECT_TRUE(runtime.Log().Contains("Refused to open http://a\\x0ab: only http and https addresses are opened"))
        << "a refused address must not break the log into lines";
    for (const char* url : allowed) {
        EXPECT_TRUE(OpenWebAddress(url)) << url;
        EXPECT_EQ(runtime.Log().Lines().back(), std::string("Open web address: ") + url);
    }
    // One line for each address, 9 refused and 3 allowed, so 12 in all and nothing else logged.
    EXPECT_EQ(runtime.Log().Lines().size(), std::size(refused) + std::size(allowed));
}

// Where no browser can be started, the screen that asked is told on the game's thread; where one is,
// it hears nothing.
TEST(WebAddressTest, AScreenIsToldWhenNoBrowserCanBeStarted)
{
    struct Case {
        const char* name;
        std::optional<int> xdgOpenExit;
        bool told;
    };
    for (const Case& test : { Case { "no xdg-open", std::nullopt, true }, Case { "xdg-open finds no browser", 3, true },
             Case { "a browser opens", 0, false } }) {
        SCOPED_TRACE(test.name);
        // Made before the runtime, so it is also destroyed after it and stays in place for as long
        // as the runtime lives.
        testing::FakeBrowser desktop(test.xdgOpenExit);
        Runtime runtime(RuntimeConfig { .dataDir = std::nullopt, .assetDir = BRIMOZA_ASSET_DIR, .echoLog = false, .headless = false, .sound = false });
        Entity& screen = runtime.Create("Screen");
        Component& watcher = screen.Add<Label>();
        bool told = false;
        OpenWebAddress("https://example.org/privacy", watcher, [&] { told = true; });
        // The wait ends early once the callback has run. When a browser opens there is nothing to
        // wait for, so the shorter limit has to run out in full before silence counts as proven.
        bool ended = testing::RunUntilReally(
            runtime, [&] { return told; }, test.told ? 2 : 0.3);
        EXPECT_EQ(ended, test.told);
        EXPECT_EQ(told, test.told);
    }
}

}
}
