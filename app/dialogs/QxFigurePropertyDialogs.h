#pragma once
// The property dialogs of points, segments, polylines, curves, surfaces,
// subdivision surfaces, arcs and part figures, installed for the figures'
// attribute routines for as long as this object lives.

#include <memory>

class CMy3DViewDoc;
class QxMaterialChooser;
class QWidget;
class QxArcAttributeDialog;
class QxBlockRefPropertyDialogRunner;
class QxLineSegmentAttributeDialog;
class QxNurbsCurveAttributeDialog;
class QxNurbsSurfaceAttributeDialog;
class QxPointAttributeDialog;
class QxPolylineAttributeDialog;
class QxSDivSurfaceAttributeDialog;

class QxFigurePropertyDialogs {
public:
    // "材質..." of every dialog opens `chooser` (disabled when null).
    QxFigurePropertyDialogs(CMy3DViewDoc& document, QWidget* dialogParent,
                            QxMaterialChooser* chooser = nullptr);
    ~QxFigurePropertyDialogs();
    QxFigurePropertyDialogs(const QxFigurePropertyDialogs&) = delete;
    QxFigurePropertyDialogs& operator=(const QxFigurePropertyDialogs&) = delete;

private:
    // The dialogs' runners, held by the interfaces the routines call.
    std::unique_ptr<QxPointAttributeDialog> point_;
    std::unique_ptr<QxLineSegmentAttributeDialog> segment_;
    std::unique_ptr<QxPolylineAttributeDialog> polyline_;
    std::unique_ptr<QxNurbsCurveAttributeDialog> curve_;
    std::unique_ptr<QxNurbsSurfaceAttributeDialog> surface_;
    std::unique_ptr<QxSDivSurfaceAttributeDialog> sdivSurface_;
    std::unique_ptr<QxArcAttributeDialog> arc_;
    std::unique_ptr<QxBlockRefPropertyDialogRunner> part_;
};
