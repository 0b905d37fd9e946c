/*
 * Passes the arguments after the program name to RunBrimoza and returns its result.
 */
#include "app/App.h"
#include <iostream>

int main(int argc, char** argv)
{
    return brimoza::RunBrimoza(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
