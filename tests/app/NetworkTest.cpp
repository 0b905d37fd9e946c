/*
 * Lays out a folder in the shape of Linux's /sys/class/net, one subfolder per interface, and asks
 * AnyInterfaceUp whether it counts as a network. The rows pair a set of interfaces with the answer
 * expected, so the machine's own interfaces play no part.
 */
#include "core/platform/Network.h"
#include "support/ScratchFolder.h"
#include <fstream>
#include <gtest/gtest.h>

namespace brimoza {
namespace {

struct Interface {
    const char* name;
    const char* operstate;
    const char* flags;   // null: no flags file
};

void Lay(const std::filesystem::path& folder, const std::vector<Interface>& interfaces)
{
    for (const Interface& interface : interfaces) {
        std::filesystem::create_directories(folder / interface.name);
        std::ofstream(folder / interface.name / "operstate") << interface.operstate << '\n';
        // A null leaves the file out altogether, which is not the same as an empty one: the
        // loopback must then be ruled out without its flags.
        if (interface.flags)
            std::ofstream(folder / interface.name / "flags") << interface.flags << '\n';
    }
}

TEST(NetworkTest, OnlyAnInterfaceOtherThanLoopbackThatIsUpCounts)
{
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        bool reachable;
    };
    const std::vector<Case> cases = {
        { "nothing", {}, false },
        { "loopback only", { { "lo", "up", "0x9" } }, false },
        { "loopback without flags", { { "lo", "up", nullptr } }, false },
        { "loopback under another name", { { "lo2", "up", "0x49" } }, false },
        { "cable unplugged", { { "lo", "up", "0x9" }, { "eth0", "down", "0x1003" } }, false },
        { "state unknown", { { "wlan0", "unknown", "0x1003" } }, false },
        { "cable in", { { "lo", "up", "0x9" }, { "eth0", "up", "0x1003" } }, true },
        { "one of two up", { { "eth0", "down", "0x1003" }, { "wlan0", "up", "0x1003" } }, true },
    };
    for (const Case& c : cases) {
        // A new folder for each row, or an interface that is up in one row would still count in
        // the next.
        ScratchFolder folder;
        Lay(folder.Path(), c.interfaces);
        EXPECT_EQ(AnyInterfaceUp(folder.Path()), c.reachable) << c.name;
    }
}

// Unlike the "nothing" row, where the folder exists but is empty, here there is no folder to list,
// and the answer must still be a plain false.
TEST(NetworkTest, AMissingInterfaceFolderMeansNoNetwork)
{
    ScratchFolder folder;
    EXPECT_FALSE(AnyInterfaceUp(folder.Path() / "missing"));
}

}
}
