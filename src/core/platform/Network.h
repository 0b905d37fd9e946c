#pragma once
#include <filesystem>

namespace brimoza {

// Whether the machine has a working network link: some interface other than loopback is up. It does
// not prove that a server answers, only that asking one is worth a try.
bool IsNetworkReachable();

// The same test over a folder laid out like /sys/class/net: one folder per interface, holding its
// `operstate` ("up", "down", ...) and its `flags` in hexadecimal.
bool AnyInterfaceUp(const std::filesystem::path& interfaces);

}
