#pragma once
// Ordering of double keys for the sorted point indexes. NaN keys sort after
// every number, so a NaN coordinate cannot break the strict weak ordering of
// a multimap; range scans never reach them.

struct QxNanLastLess {
    bool operator()(double a, double b) const {
        return a < b || (b != b && a == a); // a is a number and b is NaN
    }
};
