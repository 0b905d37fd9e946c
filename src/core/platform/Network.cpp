/*
 * Reads each interface's attribute files, stopping at the first non-loopback one whose state is
 * up.
 */
#include "core/platform/Network.h"
#include <fstream>
#include <net/if.h>
#include <string>
#include <system_error>

namespace brimoza {

namespace {
std::string FirstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool IsLoopback(const std::filesystem::path& interface)
{
    try {
        // A missing or empty file gives an empty line, on which stoul throws invalid_argument, a
        // logic_error, so the name decides instead.
        return (std::stoul(FirstLine(interface / "flags"), nullptr, 16) & IFF_LOOPBACK) != 0;
    } catch (const std::logic_error&) {
        // Without readable flags, go by the name the kernel always gives the loopback device.
        return interface.filename() == "lo";
    }
}
}

bool AnyInterfaceUp(const std::filesystem::path& interfaces)
{
    std::error_code error;
    // A folder that cannot be opened sets error and yields no entries, so the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(interfaces, error))
        if (!IsLoopback(entry.path()) && FirstLine(entry.path() / "operstate") == "up")
            return true;
    return false;
}

bool IsNetworkReachable() { return AnyInterfaceUp("/sys/class/net"); }

}
