#pragma once
// The points per side of a cache grid as a compile-time constant for the
// small grids of the first levels. There a loop along a side runs once or
// twice and its set-up, the side-point index switches and the neighbour tests
// cost more than the arithmetic; with the extent known the compiler unrolls
// them. The same expressions run either way, so the results are the same.
#include <type_traits>

template <class Body> void withGridExtent(int a, Body&& body) {
    switch (a) {
    case 2:
        body(std::integral_constant<int, 2>{});
        return;
    case 3:
        body(std::integral_constant<int, 3>{});
        return;
    case 5:
        body(std::integral_constant<int, 5>{});
        return;
    default:
        body(a);
        return;
    }
}
