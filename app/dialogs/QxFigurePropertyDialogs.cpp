/*
 * Builds one property dialog runner per figure kind and hands each to that kind's setter, through
 * which the figures' attribute routines reach it. The members own the runners and the setters
 * receive only raw pointers, so the constructor registers after all runners exist and the
 * destructor withdraws the pointers before the members are freed. The part figure runner differs
 * in getting the parent widget alone, with no document and no chooser.
 */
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

QxFigurePropertyDialogs::QxFigurePropertyDialogs(CMy3DViewDoc& document, QWidget* dialogParent,
                                                 QxMaterialChooser* chooser)
    : point_(std::make_unique<QxPointPropertyDialogRunner>(dialogParent, &document, &document,
                                                           chooser)),
      segment_(std::make_unique<QxLineSegmentPropertyDialogRunner>(dialogParent, &document,
                                                                   &document, chooser)),
      polyline_(std::make_unique<QxPolylinePropertyDialogRunner>(dialogParent, &document, &document,
                                                                 chooser)),
      curve_(std::make_unique<QxNurbsCurvePropertyDialogRunner>(dialogParent, &document, &document,
                                                                chooser)),
      surface_(std::make_unique<QxNurbsSurfacePropertyDialogRunner>(dialogParent, &document,
                                                                    &document, chooser)),
      sdivSurface_(std::make_unique<QxSDivSurfacePropertyDialogRunner>(dialogParent, &document,
                                                                       &document, chooser)),
      arc_(
          std::make_unique<QxArcPropertyDialogRunner>(dialogParent, &document, &document, chooser)),
      part_(std::make_unique<QxBlockRefPropertyDialogRunner>(dialogParent)) {
    // The body runs after the whole initialiser list, so nothing is registered if building one of
    // the runners throws; those already built are then freed by their unique_ptr members.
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
    // Clearing has to happen in the body, because the unique_ptr members are destroyed only after
    // it ends and a pointer still registered would then dangle. Each setter is left with null, not
    // with whatever was registered before this object.
    setPartFigureAttributeDialog(nullptr);
    setArcAttributeDialog(nullptr);
    setSDivSurfaceAttributeDialog(nullptr);
    setNurbsSurfaceAttributeDialog(nullptr);
    setNurbsCurveAttributeDialog(nullptr);
    setPolylineAttributeDialog(nullptr);
    setLineSegmentAttributeDialog(nullptr);
    setPointAttributeDialog(nullptr);
}
