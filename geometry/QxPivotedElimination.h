#pragma once
// The elimination behind QxMatrix::decomposeLU: Gaussian elimination with
// scaled partial pivoting on an n x n row-major array whose rows stay in place
// and are addressed through perm.

#include <vector>

// Eliminates every column of `a` (n x n, row-major). perm holds the identity
// on entry and the pivot order on return; scale[r] is 1 / the largest
// magnitude of row r. At column k the position p >= k with the largest
// |a(perm[p], k)| * scale[perm[p]] becomes the pivot (the first one on ties);
// false as soon as that pivot's magnitude is below geometricTolerance. The
// multipliers a(u, k) * (1 / pivot) replace the eliminated elements.
//
// Columns are eliminated in recursive panels with the rest of each panel
// updated by the tiled kernel, but every element still takes its updates
// one pivot at a time in ascending order: the factors equal those of plain
// column-by-column elimination bit for bit.
bool eliminateWithScaledPivots(double* a, int n, std::vector<int>& perm,
                               const std::vector<double>& scale);
