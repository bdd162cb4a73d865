#pragma once
// Room for the test's own stand-ins while the fault layer refuses memory: a
// fake window or prompt records the message it is asked to show even when
// every allocation of the code under test is refused, as the real screen side
// would still show it. While an Exempt lives, the allocations of its thread
// are neither counted nor refused by tests/support/fault_injection.h.
// Header-only, so that fakes used by programs without the fault layer build
// too (there the counter is read by nobody).

namespace fault_injection {

inline constinit thread_local int exemptDepth = 0;
// The thread whose allocations a fault limited to one thread counts and
// refuses (tests/support/fault_injection.h).
inline constinit thread_local bool faultedThread = false;

class Exempt {
public:
    Exempt() { ++exemptDepth; }
    ~Exempt() { --exemptDepth; }
    Exempt(const Exempt&) = delete;
    Exempt& operator=(const Exempt&) = delete;
};

} // namespace fault_injection
