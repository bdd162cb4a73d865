#pragma once
// Figures a damaged native file can still describe but the program cannot
// draw, render or save: a NURBS surface figure without a surface, or whose
// surface was refused (control-point counts that do not match its knots or
// its points).
// They are taken out of a read batch once every reference to figures is
// resolved, and the load names how many it dropped.

#include <cstddef>
#include <string>

struct QxNativeReadBatch;

// Deletes every such figure of the batch (its figures and its parts'
// figures), each leaving its group first; the number deleted.
std::size_t dropUndrawableFigures(QxNativeReadBatch& batch);

// "壊れた NURBS 曲面の図形 3 個を読み込みませんでした。"
std::u16string undrawableFiguresMessage(std::size_t count);
