// Linked into every executable of the project (cmake/KmProject.cmake): when
// the user set no wait policy for the OpenMP workers, starts the program once
// more with ours in its environment (geometry/QxThreadPolicy.h says why).
// Functions in an executable's pre-initialisation array run before the
// initialisers of every shared library it loads, libgomp's among them, and
// before any constructor of the program. Should the new start fail, the
// program simply goes on with the runtime's default waiting.
#include "geometry/QxThreadPolicy.h"

#include <unistd.h>

namespace {

// Room for the environment of any ordinary session; a larger one keeps the
// runtime's default rather than allocating this early.
constexpr std::size_t kEnvironmentCapacity = 8192;
char* gThreadPolicyEnvironment[kEnvironmentCapacity];

void startAgainWithThreadPolicy(int argc, char** argv, char** environment) {
    if (argc < 1 || argv == nullptr || argv[0] == nullptr)
        return;
    if (!QxThreadPolicy::withPolicy(environment, gThreadPolicyEnvironment, kEnvironmentCapacity))
        return;
    ::execve("/proc/self/exe", argv, gThreadPolicyEnvironment);
}

[[gnu::section(".preinit_array"), gnu::used]]
void (*const kStartAgainWithThreadPolicy)(int, char**, char**) = &startAgainWithThreadPolicy;

} // namespace
