#pragma once
namespace app {
// Runs the command line; returns the process exit status.
int Run(int argc, const char* const* argv);
}
