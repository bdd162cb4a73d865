#pragma once
// Seeded matrices of uniform values in [-1, 1] for the matrix tests.

#include "geometry/QxMatrix.h"

#include <random>

inline QxMatrix<double> randomMatrix(int rows, int cols, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    QxMatrix<double> m(rows, cols);
    for (int i = 0; i < rows * cols; ++i) {
        m.data()[i] = value(engine);
    }
    return m;
}
