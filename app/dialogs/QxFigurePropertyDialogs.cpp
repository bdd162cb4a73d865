#include "app/dialogs/QxFigurePropertyDialogs.h"

#include "app/dialogs/QxArcPropertyDlg.h"
#include "app/dialogs/QxBlockRefPropertyDlg.h"
#include "app/dialogs/QxLineSegmentPropertyDlg.h"
#include "app/dialogs/QxNurbsCurvePropertyDlg.h"
#include "app/dialogs/QxNurbsSurfacePropertyDlg.h"
#include "app/dialogs/QxPointPropertyDlg.h"
#include "app/dialogs/QxPolylinePropertyDlg.h"
#include "app/dialogs/QxSDivSurfacePropertyDlg.h"
#include "document/CMy3DViewDoc.h"

QxFigurePropertyDialogs::QxFigurePropertyDialogs(CMy3DViewDoc& document, QWidget* dialogParent)
    : point_(std::make_unique<QxPointPropertyDialogRunner>(dialogParent, &document, &document)),
      segment_(
          std::make_unique<QxLineSegmentPropertyDialogRunner>(dialogParent, &document, &document)),
      polyline_(
          std::make_unique<QxPolylinePropertyDialogRunner>(dialogParent, &document, &document)),
      curve_(
          std::make_unique<QxNurbsCurvePropertyDialogRunner>(dialogParent, &document, &document)),
      surface_(std::make_unique<QxNurbsSurfacePropertyDialogRunner>(dialogParent, &document,
                                                                   &document)),
      sdivSurface_(std::make_unique<QxSDivSurfacePropertyDialogRunner>(dialogParent, &document,
                                                                      &document)),
      arc_(std::make_unique<QxArcPropertyDialogRunner>(dialogParent, &document, &document)),
      part_(std::make_unique<QxBlockRefPropertyDialogRunner>(dialogParent)) {
    setPointAttributeDialog(point_.get());
    setLineSegmentAttributeDialog(segment_.get());
    setPolylineAttributeDialog(polyline_.get());
    setNurbsCurveAttributeDialog(curve_.get());
    setNurbsSurfaceAttributeDialog(surface_.get());
    setSDivSurfaceAttributeDialog(sdivSurface_.get());
    setArcAttributeDialog(arc_.get());
    setPartFigureAttributeDialog(part_.get());
}

QxFigurePropertyDialogs::~QxFigurePropertyDialogs() {
    setPartFigureAttributeDialog(nullptr);
    setArcAttributeDialog(nullptr);
    setSDivSurfaceAttributeDialog(nullptr);
    setNurbsSurfaceAttributeDialog(nullptr);
    setNurbsCurveAttributeDialog(nullptr);
    setPolylineAttributeDialog(nullptr);
    setLineSegmentAttributeDialog(nullptr);
    setPointAttributeDialog(nullptr);
}
