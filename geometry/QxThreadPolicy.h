#pragma once
// How the OpenMP workers of every program of ours wait between parallel
// regions. By default libgomp lets an idle worker spin for milliseconds before
// it sleeps; on a desktop whose cores other programs use, a region then waits
// for workers the kernel has descheduled and a short region runs many times
// slower than on one thread. Our workers therefore sleep at once ("passive"),
// unless the user chose a wait policy or a spin count himself.
//
// libgomp reads its environment when it is loaded, in its initialiser, and
// the C library's own initialiser (which runs before it) resets the process's
// environment to the one the kernel passed; so a program cannot set the policy
// for itself. startup/QxThreadPolicyEntry.cpp therefore starts the program
// once more with the policy added to its environment, from the executable's
// pre-initialisation array: before any initialiser or constructor has run and
// before any thread exists.
//
// Only C library calls: this runs before any constructor of the program.
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace QxThreadPolicy {

inline constexpr const char* kWaitPolicyVariable = "OMP_WAIT_POLICY";
inline constexpr const char* kSpinCountVariable = "GOMP_SPINCOUNT";
inline constexpr const char* kWaitPolicy = "passive";

// True when the environment leaves the waiting of the workers to us: it sets
// neither the standard wait policy nor libgomp's own spin count (whatever
// their values: a variable the user set is his to get right).
template <typename GetEnv>
bool leavesWaitingToUs(GetEnv getEnv) {
    return getEnv(kWaitPolicyVariable) == nullptr && getEnv(kSpinCountVariable) == nullptr;
}

// The value of `name` in a null-terminated environment array, or null.
inline const char* findIn(char** environment, const char* name) {
    const std::size_t length = std::strlen(name);
    for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry)
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=')
            return *entry + length + 1;
    return nullptr;
}

// The entry our policy adds to an environment.
inline constexpr const char* kWaitPolicyEntry = "OMP_WAIT_POLICY=passive";

// Copies `environment` with our policy's entry appended into `out` (room for
// `capacity` pointers, the terminating null included). False, leaving `out`
// unspecified, when the environment already sets the waiting or does not fit.
inline bool withPolicy(char** environment, char** out, std::size_t capacity) {
    if (!leavesWaitingToUs([environment](const char* name) { return findIn(environment, name); }))
        return false;
    std::size_t count = 0;
    for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
        if (count + 2 >= capacity)
            return false;
        out[count++] = *entry;
    }
    out[count++] = const_cast<char*>(kWaitPolicyEntry);
    out[count] = nullptr;
    return true;
}

} // namespace QxThreadPolicy
