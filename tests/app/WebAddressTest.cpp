#include "core/Runtime.h"
#include "core/platform/WebAddress.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

TEST(WebAddressTest, OpensOnlyHttpAndHttpsAddresses)
{
    const char* refused[] = { "file:///etc/passwd", "javascript:alert(1)", "https://x y", "ftp://a", "", "https://",
        "http://a\nb", "mailto:someone@example.org", "HTTPS://a\tb" };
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
    EXPECT_EQ(runtime.Log().Lines().size(), std::size(refused) + std::size(allowed));
}

}
}
