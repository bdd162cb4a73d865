#pragma once
// The property dialogs of points, segments, polylines, curves, surfaces,
// subdivision surfaces, arcs and part figures, installed for the figures'
// attribute routines for as long as this object lives.

#include <memory>

class CMy3DViewDoc;
class QxMaterialChooser;
class QWidget;
class QxArcPropertyDialogRunner;
class QxBlockRefPropertyDialogRunner;
class QxLineSegmentPropertyDialogRunner;
class QxNurbsCurvePropertyDialogRunner;
class QxNurbsSurfacePropertyDialogRunner;
class QxPointPropertyDialogRunner;
class QxPolylinePropertyDialogRunner;
class QxSDivSurfacePropertyDialogRunner;

class QxFigurePropertyDialogs {
public:
    // "材質..." of every dialog opens `chooser` (disabled when null).
    QxFigurePropertyDialogs(CMy3DViewDoc& document, QWidget* dialogParent,
                            QxMaterialChooser* chooser = nullptr);
    ~QxFigurePropertyDialogs();
    QxFigurePropertyDialogs(const QxFigurePropertyDialogs&) = delete;
    QxFigurePropertyDialogs& operator=(const QxFigurePropertyDialogs&) = delete;

private:
    std::unique_ptr<QxPointPropertyDialogRunner> point_;
    std::unique_ptr<QxLineSegmentPropertyDialogRunner> segment_;
    std::unique_ptr<QxPolylinePropertyDialogRunner> polyline_;
    std::unique_ptr<QxNurbsCurvePropertyDialogRunner> curve_;
    std::unique_ptr<QxNurbsSurfacePropertyDialogRunner> surface_;
    std::unique_ptr<QxSDivSurfacePropertyDialogRunner> sdivSurface_;
    std::unique_ptr<QxArcPropertyDialogRunner> arc_;
    std::unique_ptr<QxBlockRefPropertyDialogRunner> part_;
};
