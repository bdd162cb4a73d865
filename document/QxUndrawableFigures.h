#pragma once
// Figures a damaged native file can still describe but the program cannot
// draw, render or save: a NURBS surface figure without a surface, or whose
// surface was refused (control-point counts that do not match its knots or
// its points), and the curve and surface figures the readers listed as
// broken (see QxNativeReadBatch::brokenFigures).
// They are taken out of a read batch once every reference to figures is
// resolved, and the load names how many it dropped.

#include <cstddef>
#include <string>

struct QxNativeReadBatch;

// What dropUndrawableFigures dropped, by kind.
struct QxDroppedFigures {
    std::size_t surfaces = 0;
    std::size_t curves = 0;
    std::size_t total() const noexcept { return surfaces + curves; }
};

// Deletes every such figure of the batch (its figures and its parts'
// figures) and every figure the batch lists as broken, each leaving its
// group first; how many of each kind it deleted.
QxDroppedFigures dropUndrawableFigures(QxNativeReadBatch& batch);

// "壊れた NURBS 曲面の図形 3 個を読み込みませんでした。", with the curves
// named beside the surfaces ("… 3 個と NURBS 曲線の図形 2 個を…") or alone.
std::u16string undrawableFiguresMessage(std::size_t surfaces, std::size_t curves = 0);
