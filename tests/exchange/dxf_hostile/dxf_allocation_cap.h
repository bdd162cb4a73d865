#pragma once
// The hostile-file program's allocation cap: every request above the cap
// fails with std::bad_alloc and is counted.

#include <cstddef>

namespace dxfAllocation {

inline constexpr std::size_t kCapBytes = std::size_t{64} << 20;

std::size_t oversizedRequests();
std::size_t largestRequest();
void resetRecord();

} // namespace dxfAllocation
