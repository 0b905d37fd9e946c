#pragma once
// The program's command line run in this process, as main() runs it, with what it printed.
#include "app/App.h"
#include <sstream>
#include <string>
#include <vector>

namespace brimoza::testing {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

inline Outcome Brimoza(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    int code = RunBrimoza(arguments, out, err);
    return { code, out.str(), err.str() };
}

}
