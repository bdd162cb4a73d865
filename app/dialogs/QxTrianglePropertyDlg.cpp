/*
 * Shows one triangle form in a modal dialog: colour row, nine coordinate fields in three groups,
 * and an information text. The constructor builds the controls and fills them from the form; later
 * edits are reported to the form as they happen. accept() has the form read each coordinate that
 * is not mixed and closes the dialog only if all of them are readable. The form is held by
 * reference and must outlive the dialog.
 */
#include "app/dialogs/QxTrianglePropertyDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"
#include "app/controls/QxStandardMessages.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "mesh/QxTrianglePropertyForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Control ids of the coordinate edits, point by point, x y z.
constexpr std::array<int, 9> kCoordinateIds = {1045, 1048, 1051, 1052, 1054,
                                               1055, 1028, 1029, 1041};

} // namespace

QxTrianglePropertyDlg::QxTrianglePropertyDlg(QxTrianglePropertyForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("三角形の属性"));

    QHBoxLayout* colourRow = nullptr;
    materialButtons_ = QxMaterialButtons::makeColourRow(this, colourRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colourRow);

    const QString groupTitles[3] = {QStringLiteral("第１点"), QStringLiteral("第２点"),
                                    QStringLiteral("第３点")};
    const QString axisLabels[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："),
                                   QStringLiteral("Ｚ：")};
    for (int p = 0; p < 3; ++p) {
        auto* group = new QGroupBox(groupTitles[p], this);
        auto* grid = new QGridLayout(group);
        for (int c = 0; c < 3; ++c) {
            auto* axis = new QLabel(axisLabels[c], group);
            // Label ids run on point by point: the third axis of the second point (p = 1, c = 2)
            // gets 1675.
            axis->setObjectName(QString::number(1670 + 3 * p + c));
            auto* edit = new Qx3DViewInputEdit(group);
            // Flat index shared by the id table and coordinates_: p = 2, c = 0 gives 6, hence id
            // 1028.
            const int k = 3 * p + c;
            edit->setObjectName(QString::number(kCoordinateIds[static_cast<std::size_t>(k)]));
            edit->valueKind = QxInputEdit::Real;
            // p and c are captured by value, since the loop variables are gone when the signal
            // arrives. loading_ keeps the initial fill from counting as an edit.
            connect(edit, &QLineEdit::textChanged, this, [this, p, c] {
                if (!loading_)
                    form_.editCoordinate(p, c);
            });
            coordinates_[static_cast<std::size_t>(k)] = edit;
            grid->addWidget(axis, c, 0);
            grid->addWidget(edit, c, 1);
        }
        layout->addWidget(group);
    }

    layout->addWidget(new QLabel(QStringLiteral("その他："), this));
    info_ = new QPlainTextEdit(this);
    info_->setObjectName(QStringLiteral("1086"));
    info_->setReadOnly(true);
    layout->addWidget(info_);

    QDialogButtonBox* buttons = makeOkCancelButtons(this);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Comes last because it writes to the fields, info_ and the material buttons, which must all
    // exist by then.
    loadControls();
}

QxTrianglePropertyDlg::~QxTrianglePropertyDlg() = default;

// Both indexes are checked separately: p = 0, c = 4 would otherwise land on a field of the second
// point. Out of range gives null.
Qx3DViewInputEdit* QxTrianglePropertyDlg::coordinateEdit(int p, int c) const {
    if (p < 0 || p > 2 || c < 0 || c > 2)
        return nullptr;
    return coordinates_[static_cast<std::size_t>(3 * p + c)];
}

// setText() emits textChanged, so loading_ stays true until all fields are filled. Binding the
// form also shows its colour in the swatch.
void QxTrianglePropertyDlg::loadControls() {
    loading_ = true;
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 3; ++c) {
            Qx3DViewInputEdit* edit = coordinateEdit(p, c);
            edit->setText(QString::fromStdString(form_.getCoordinateText(p, c)));
            edit->setEnabled(form_.areCoordinatesEnabled());
        }
    info_->setPlainText(QString::fromStdU16String(form_.infoText));
    materialButtons_->bind(&form_);
    loading_ = false;
}

// Copies nothing, since edits and accepted coordinates are already in the form; the result tells
// the caller whether OK was confirmed.
bool QxTrianglePropertyDlg::run() {
    return exec() == QDialog::Accepted;
}

void QxTrianglePropertyDlg::accept() {
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 3; ++c) {
            // A mixed coordinate is left as it is; its text is not parsed and cannot block OK.
            if (form_.isCoordinateMixed(p, c))
                continue;
            Qx3DViewInputEdit* edit = coordinateEdit(p, c);
            // The first unreadable field stops the loop and keeps the dialog open with the focus
            // there. Coordinates before it have already been passed to the form; the next OK reads
            // them again.
            if (!form_.readCoordinate(p, c, edit->text().toStdString())) {
                showDialogMessage(this, numberMessage());
                edit->setFocus();
                return;
            }
        }
    QDialog::accept();
}
