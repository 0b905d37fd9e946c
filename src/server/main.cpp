/*
 * Runs the server on the command-line arguments without the program name.
 */
#include "server/ServerProgram.h"

int main(int argc, char** argv) { return brimoza::server::RunServer({ argv + 1, argv + argc }); }
