#pragma once
// The undo record that brings back the textures a figure keeps in its shape
// (meshes, NURBS surfaces, subdivision surfaces, height fields), taken before
// a texture is taken off the figure. Triangles keep theirs in the figure
// texture record instead.

class QxModelFigure;
class QxUndoRecord;

// A new snapshot record (the caller owns it); null for the other figure types.
QxUndoRecord* makeFigureTextureSnapshot(QxModelFigure* figure);
