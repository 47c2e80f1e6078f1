#include "app/App.h"
#include <cstdio>
namespace app {
int Run(int, const char* const*) { std::puts("skyhunt " SKYHUNT_VERSION); return 0; }
}
