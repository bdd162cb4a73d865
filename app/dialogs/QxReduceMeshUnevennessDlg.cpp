/*
 * Moves values between the form and the rows of controls, the form holding the rules. A spin step
 * or OK first reads the controls into the form, lets the form act and, after a spin, shows the
 * result again.
 */
#include "app/dialogs/QxReduceMeshUnevennessDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "mesh/QxMeshPairingRows.h"

#include <QCheckBox>
#include <QGridLayout>

QxReduceMeshUnevennessDlg::QxReduceMeshUnevennessDlg(QxReduceMeshUnevennessForm& form,
                                                     QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("三角形メッシュの凹凸を減らす"), parent, 361,
                        [this](int, int change) {
                            // Read first, so that the step starts from what the user has typed and
                            // writeControls does not overwrite the other edited fields with old
                            // values.
                            readControls();
                            form_.spin(change);
                            writeControls();
                        }) {
    connect(rows_.check(meshPairingId), &QCheckBox::clicked, this, [this] {
        readControls();
        // Only the enabled state of the angle row follows the tick; its number stays, ready for
        // when pairing is ticked again.
        rows_.setRowEnabled(meshAngleId, form_.angleEnabled());
    });
    layOutBesideOkCancel(this, rows_.layout());
    writeControls();
    colorAxisLabels(this);
}

void QxReduceMeshUnevennessDlg::readControls() {
    form_.count = static_cast<unsigned>(rows_.readCount(meshCountId));
    form_.pairing = rows_.check(meshPairingId)->isChecked();
    form_.angle = rows_.readReal(meshAngleId);
}

void QxReduceMeshUnevennessDlg::writeControls() {
    rows_.showCount(meshCountId, int(form_.count));
    rows_.check(meshPairingId)->setChecked(form_.pairing);
    rows_.showReal(meshAngleId, form_.angle);
    rows_.setRowEnabled(meshAngleId, form_.angleEnabled());
}

void QxReduceMeshUnevennessDlg::accept() {
    readControls();
    // When the form refuses the values the dialog stays open, with the entries still in the
    // controls.
    if (form_.accept())
        QDialog::accept();
}
