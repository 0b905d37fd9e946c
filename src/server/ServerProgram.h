#pragma once
#include <string>
#include <vector>

namespace brimoza::server {

// brimoza-server's main(): opens the store, answers until SIGINT or SIGTERM, and returns the exit
// status (2 for a bad command line, 1 when the store or the address cannot be had).
int RunServer(const std::vector<std::string>& arguments);

}
