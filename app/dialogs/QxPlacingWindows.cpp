/*
 * Ties each kind of placing form to the option dialog that edits it. A maker is registered per
 * form type; when called with a form, it builds the matching dialog over it and opens it at the
 * origin computed from the form's views. Removal registers null for the same form types.
 */
#include "app/dialogs/QxPlacingWindows.h"

#include "app/dialogs/QxAddPointInteractiveDlg.h"
#include "app/dialogs/QxAddPolylineInteractiveDlg.h"
#include "app/dialogs/QxAddSegmentInteractiveDlg.h"
#include "app/dialogs/QxAddTriangleInteractiveDlg.h"
#include "app/dialogs/QxAddTriangleMeshInteractiveDlg.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxAddPointForm.h"
#include "interaction/QxAddPolylineForm.h"
#include "interaction/QxAddSegmentForm.h"
#include "interaction/QxAddTriangleForm.h"
#include "interaction/QxAddTriangleMeshForm.h"
#include "interaction/QxOptionWindow.h"

#include <QPointer>
#include <QWidget>

namespace {

template <class Dialog, class Form>
void installDialog(QWidget* dialogParent) {
    // The maker is kept after this call returns, so it holds the parent weakly. If that widget has
    // been destroyed by the time a dialog opens, the pointer reads null and the view manager's
    // window is used instead.
    QPointer<QWidget> parent(dialogParent);
    installOptionWindow<Form>([parent](Form& form) {
        // The real view manager is a widget: without a parent the dialog
        // floats over its window.
        QWidget* owner = parent ? parent.data() : dynamic_cast<QWidget*>(&form.views());
        return (new Dialog(form, owner))->openAt(optionWindowOrigin(form.views()));
    });
}

} // namespace

void installPlacingWindows(QWidget* dialogParent) {
    installDialog<QxAddPointInteractiveDlg, QxAddPointForm>(dialogParent);
    installDialog<QxAddSegmentInteractiveDlg, QxAddSegmentForm>(dialogParent);
    installDialog<QxAddTriangleInteractiveDlg, QxAddTriangleForm>(dialogParent);
    installDialog<QxAddPolylineInteractiveDlg, QxAddPolylineForm>(dialogParent);
    installDialog<QxAddTriangleMeshInteractiveDlg, QxAddTriangleMeshForm>(dialogParent);
}

void removePlacingWindows() {
    // This list has to match the one in installPlacingWindows: a form type that is installed there
    // but not cleared here would keep its maker.
    installOptionWindow<QxAddPointForm>(nullptr);
    installOptionWindow<QxAddSegmentForm>(nullptr);
    installOptionWindow<QxAddTriangleForm>(nullptr);
    installOptionWindow<QxAddPolylineForm>(nullptr);
    installOptionWindow<QxAddTriangleMeshForm>(nullptr);
}
