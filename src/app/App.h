#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace brimoza {

// Everything `brimoza` does, given the arguments after its name: play, run a scenario, or look at
// the stored preferences. Returns the process's exit code: 0 fine, 1 failed, 2 bad arguments or a
// malformed scenario.
int RunBrimoza(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}
