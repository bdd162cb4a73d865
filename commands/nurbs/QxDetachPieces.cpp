/*
 * Turns selected part lines into knot positions to cut at, and shares a texture placement among
 * the resulting pieces in proportion to their parameter length. The values of the cut list are the
 * `cuts` that the placement split expects, so both results follow the same order of pieces.
 */
#include "commands/nurbs/QxDetachPieces.h"

#include <cstddef>

QxCutList cutListFromLines(const std::vector<double>& knots, int degree, bool closed, int lineCount,
                           const std::function<bool(int)>& lineSelected) {
    QxCutList cuts;
    const int first = closed ? 0 : 1;
    const int end = closed ? lineCount : lineCount - 1;
    for (int i = first; i < end; ++i) {
        if (!lineSelected(i))
            continue;
        const std::size_t k = static_cast<std::size_t>(degree + i);
        if (k >= knots.size())
            break;
        const double value = knots[k];
        // Repeated knots would otherwise yield a piece of zero width.
        if (!cuts.values.empty() && cuts.values.back() == value)
            continue;
        cuts.knotIndices.push_back(degree + i);
        cuts.values.push_back(value);
    }
    return cuts;
}

std::vector<std::pair<double, double>> splitTexturePlacement(double start, double length,
                                                             double a0, double a1,
                                                             const std::vector<double>& cuts,
                                                             bool closed) {
    std::vector<std::pair<double, double>> pieces;
    const double range = a1 - a0;
    // The range test also guards the division by `range` below.
    if (cuts.empty() || range == 0.0) {
        pieces.emplace_back(start, length);
        return pieces;
    }
    auto piece = [&](double a, double b) {
        // Placement (0, 2) over [0, 4] with a cut at 1 gives (0, 0.5) and (0.5, 1.5).
        pieces.emplace_back(start + length * (a - a0) / range, length * (b - a) / range);
    };
    if (!closed) {
        double from = a0;
        for (const double t : cuts) {
            piece(from, t);
            from = t;
        }
        piece(from, a1);
        return pieces;
    }
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
        piece(cuts[k], cuts[k + 1]);
    // From the last cut across the seam to the first one of the next period.
    piece(cuts.back(), cuts.back() + (a1 - cuts.back()) + (cuts.front() - a0));
    return pieces;
}
