#pragma once
// The hostile-file programs' allocation guard: every operator new request
// above the cap is refused (std::bad_alloc) and remembered, and a test can
// make the n-th request from now fail, wherever it comes from (a reader's
// worker threads included). It replaces the global allocation functions, so
// only the hostile-file programs compile it in (see their CMakeLists.txt).

#include <atomic>
#include <cstddef>

namespace hostileAllocation {

// Requests above this are refused and counted as over-allocation.
inline constexpr std::size_t kCapBytes = std::size_t{64} << 20;

// Requests refused for their size since the last reset, and the largest.
std::size_t oversizedRequests();
std::size_t largestRequest();
void resetRecord();

// The request `n` calls from now fails (0: none is armed).
void failRequestAfter(long n);
// Requests left before the armed failure (negative: it happened).
long requestsLeft();

} // namespace hostileAllocation
