#pragma once
// The spread of one value over several figures, as the property dialogs
// judge it: the value counts as shared while the largest minus the smallest
// stays within 5e-05 (the dialog then shows the first figure's value).

#include <algorithm>
#include <limits>

class QxValueSpread {
public:
    // Start bounds ±9999999999.0, or ±infinity with `unbounded`.
    explicit QxValueSpread(bool unbounded = false)
        : smallest(unbounded ? std::numeric_limits<double>::infinity() : 9999999999.0),
          largest(unbounded ? -std::numeric_limits<double>::infinity() : -9999999999.0) {}

    void add(double value) {
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    // True when the values differ by more than the tolerance.
    bool mixed() const { return largest - smallest > tolerance; }

    static constexpr double tolerance = 5e-05;

private:
    double smallest;
    double largest;
};

// Whether any element's key differs from the first one's (exact comparison).
template <typename List, typename Key> bool differsFromFirst(const List& list, Key key) {
    if (list.empty())
        return false;
    const auto first = key(*list.front());
    return std::any_of(list.begin(), list.end(), [&](const auto* item) { return key(*item) != first; });
}
