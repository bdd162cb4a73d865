#pragma once
// How far a part reaches once its nested part figures are expanded: the
// number of figures an expansion visits and the box of the part in its own
// coordinates. A part placed in parts placed in parts multiplies its figures
// (a binary tree of 40 parts is 2^40 figures), so walks that would expand a
// part ask these first. Each part is measured once per scope: the outermost
// QxPartExtentScope on a thread keeps the measures until it ends, so the
// parts must not change while one is open.

#include "geometry/Qx3DTMatrix.h"

#include <cstdint>

class QxPart;

// Past this many expanded figures a part figure is drawn and picked as its
// box (the same number as the figure limit of one file read).
inline constexpr std::uint64_t maxDrawnPartFigures = 1'000'000;
// Up to this many expanded figures a nested part's box is grown over each of
// its figures under the full placement; past it, the nested part's own box
// is placed by its eight corners.
inline constexpr std::uint64_t maxExactPartBoxFigures = 1024;

class QxPartExtentScope {
public:
    QxPartExtentScope();
    ~QxPartExtentScope();
    QxPartExtentScope(const QxPartExtentScope&) = delete;
    QxPartExtentScope& operator=(const QxPartExtentScope&) = delete;
};

// The figures of the part with every nested part figure expanded (a part
// figure counts itself and its part's figures); saturates at UINT64_MAX. A
// part met again inside itself adds nothing.
std::uint64_t expandedFigureCount(const QxPart& part);

// The box (maximum x, y, z, then minimum x, y, z) of the part's figures in the
// part's own coordinates, nested parts placed by their boxes' corners; the
// empty box for a part without figures.
void partOwnBox(const QxPart& part, double box[6]);

// Grows box (maximum x, y, z, then minimum x, y, z) over the eight corners of
// the part's own box under m; nothing for a part without figures.
void growOverPlacedBox(double box[6], const QxPart& part, const Qx3DTMatrix& m);
