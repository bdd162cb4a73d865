#pragma once
// The material list and texture list windows brought up to date after a
// selection change of the selection operations: for the part selection, and
// for the figure and part modes of the selection before a command. Each
// window takes part only while it is shown and follows the selection.

class QxSelectionOperationServices;

// After a change of the part selection operation: the materials of the
// part-selected triangles and faces (their own where they have one), the one
// texture they share.
void syncMaterialWindowsForPartSelection(QxSelectionOperationServices& services);
// Figure mode of the selection before a command: the distinct materials of
// the selected figures other than camera paths, lights and joints, every
// texture one of them uses.
void syncMaterialWindowsForWaitFigures(QxSelectionOperationServices& services);
// Part mode of the selection before a command: the figure materials of the
// figures with selected parts, every distinct texture of their part-selected
// triangles and faces.
void syncMaterialWindowsForWaitParts(QxSelectionOperationServices& services);
