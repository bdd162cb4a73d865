/*
 * Keeps the form and the controls in step while the user works, because the form decides which
 * controls are enabled. Clicks on a kind or on the pairing box read all controls into the form and
 * then update the enabling; a spin step also writes the result back. OK reads once more and lets
 * the form decide whether to close.
 */
#include "app/dialogs/QxRoundTriangleMeshDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "mesh/QxMeshPairingRows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>

QxRoundTriangleMeshDlg::QxRoundTriangleMeshDlg(QxRoundTriangleMeshForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("三角形メッシュを丸める"), parent, 0,
                        [this](int, int change) {
                            // Reading first makes the step start from the number now in the field,
                            // typed or not, and keeps the write-back from undoing other unsaved
                            // entries.
                            readControls();
                            form_.spin(change);
                            writeControls();
                        }) {
    for (QRadioButton* kind : rows_.radios(QxRoundTriangleMeshForm::kindsId)) {
        connect(kind, &QRadioButton::clicked, this, [this] {
            readControls();
            updateEnabling();
        });
    }
    connect(rows_.check(meshPairingId), &QCheckBox::clicked, this, [this] {
        readControls();
        updateEnabling();
    });
    layOutBesideOkCancel(this, rows_.layout());
    writeControls();
    colorAxisLabels(this);
}

void QxRoundTriangleMeshDlg::readControls() {
    const int kind = rows_.checkedChoice(QxRoundTriangleMeshForm::kindsId);
    // A negative result means no button is checked; the form then keeps its kind.
    if (kind >= 0)
        form_.kind = kind;
    form_.roundings = static_cast<unsigned>(rows_.readCount(meshCountId));
    form_.pairing = rows_.check(meshPairingId)->isChecked();
    form_.angle = rows_.readReal(meshAngleId);
}

void QxRoundTriangleMeshDlg::writeControls() {
    rows_.checkChoice(QxRoundTriangleMeshForm::kindsId, form_.kind);
    rows_.showCount(meshCountId, int(form_.roundings));
    rows_.check(meshPairingId)->setChecked(form_.pairing);
    rows_.showReal(meshAngleId, form_.angle);
    updateEnabling();
}

void QxRoundTriangleMeshDlg::updateEnabling() {
    rows_.check(meshPairingId)->setEnabled(form_.pairingEnabled());
    rows_.setRowEnabled(meshAngleId, form_.angleEnabled());
}

void QxRoundTriangleMeshDlg::accept() {
    // Typing a count or an angle triggers no handler here, so the fields must be read again before
    // the form judges them.
    readControls();
    if (form_.accept())
        QDialog::accept();
}
