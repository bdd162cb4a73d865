/*
 * Replaces the inner knots of a vector by evenly stepped ones, leaving the input untouched until
 * the result is complete. It counts the spans of the valid range that are long enough to matter,
 * shares the range length among them, and then rebuilds the knots outside the range, either
 * clamped or periodic.
 */
#include "nurbs/QxKnotRespacing.h"

#include <cstddef>
#include <utility>

namespace {

constexpr double kSpanTolerance = 5e-5;

} // namespace

bool equalizeKnotSpacing(std::vector<double>& knots, int degree, bool closed) {
    const int p = degree;
    const int count = static_cast<int>(knots.size());
    // A range of n spans has n + 1 knots with degree knots on each side: 9 knots of degree 3 give
    // 2 spans.
    const int spans = count - 2 * p - 1;
    if (p < 1 || spans < 1)
        return false;
    const auto at = [&](int i) { return knots[static_cast<std::size_t>(i)]; };
    const double a = at(p);
    const double b = at(count - p - 1);
    int longSpans = 0;
    for (int k = p + 1; k <= count - p - 1; ++k)
        if (at(k) - at(k - 1) > kSpanTolerance)
            ++longSpans;
    if (longSpans == 0)
        return false;
    // With at least p spans, the index spans - p + q used below cannot go negative.
    if (closed && spans < p)
        return false;
    // Knots 0,0,0,0,1,4,4,4,4 of degree 3 have two long spans, so h is 2 and the range becomes 0,
    // 2, 4.
    const double h = (b - a) / longSpans;

    // The range knots: one step per long span, none per short one.
    std::vector<double> range{a};
    range.reserve(static_cast<std::size_t>(spans) + 1);
    for (int k = p + 1; k <= count - p - 1; ++k)
        range.push_back(at(k) - at(k - 1) > kSpanTolerance ? range.back() + h : range.back());

    std::vector<double> result;
    result.reserve(knots.size());
    if (!closed) {
        result.assign(static_cast<std::size_t>(p), range.front());
        result.insert(result.end(), range.begin(), range.end());
        result.insert(result.end(), static_cast<std::size_t>(p), range.back());
    } else {
        std::vector<double> s(static_cast<std::size_t>(spans));
        for (int i = 0; i < spans; ++i)
            s[static_cast<std::size_t>(i)] =
                range[static_cast<std::size_t>(i) + 1] - range[static_cast<std::size_t>(i)];
        double sum = 0.0;
        // The leading zero plus p, spans and p sums restores the original knot count.
        result.push_back(sum);
        for (int q = 0; q < p; ++q) {
            sum += s[static_cast<std::size_t>((spans - p + q) % spans)];
            result.push_back(sum);
        }
        for (int i = 0; i < spans; ++i) {
            sum += s[static_cast<std::size_t>(i)];
            result.push_back(sum);
        }
        for (int q = 0; q < p; ++q) {
            sum += s[static_cast<std::size_t>(q % spans)];
            result.push_back(sum);
        }
    }
    knots = std::move(result);
    return true;
}
