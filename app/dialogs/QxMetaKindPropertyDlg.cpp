/*
 * Builds the rows that the metaball kinds' dialogs share and supplies the helpers with which a
 * kind fills the grid between them. The base constructor runs first and leaves that grid empty but
 * already placed in the window's layout; the kind's constructor then makes edits, binds them to
 * the form and adds them to body(). finishLayout() copies the form into the edits, and accept()
 * reads them back before the form judges the result. The colour, material, softness and warp
 * handlers change the form at once, without waiting for OK.
 */
#include "app/dialogs/QxMetaKindPropertyDlg.h"

#include "app/dialogs/QxFormAccept.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMetaDialogParts.h"
#include "app/dialogs/QxMetaWarpDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

QxMetaKindPropertyDlg::QxMetaKindPropertyDlg(QxMetaKindPropertyForm& form,
                                             QxDocumentServices& document,
                                             QxMaterialChooser* chooser, const QString& caption,
                                             QWidget* parent)
    : QDialog(parent), form_(form), edits_(form, document, chooser) {
    setWindowTitle(caption);
    // Both runners are set before the handlers are connected, but the handlers hold references to
    // these members, so a caller may replace either one after construction and the next click uses
    // the replacement.
    warpRun = QxMetaWarpDlg::runner(this);
    colourRun = metaColourDialogRun(this);

    const QxMetaCommonControls common =
        makeMetaCommonControls(this, new QxMetaSwatch<QxMetaKindPropertyForm>(form_, this),
                               chooser != nullptr, form_.canEditWarp(), form_.scrollPosition(), 64);
    edits_.connect(this, common, colourRun, warpRun);

    body_ = new QGridLayout;
    weight_ = makeEdit(this, 1394, QxInputEdit::Real);
    bind(weight_, form_.weight, &form_.weightVaries);

    auto* softnessGrid = new QGridLayout;
    softnessGrid->addWidget(rightLabel(QStringLiteral("柔らかさ："), this), 0, 0);
    softnessGrid->addWidget(common.softness, 0, 1);
    softnessGrid->addWidget(common.softnessBar, 1, 0, 1, 2);
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel(QStringLiteral("硬い"), this));
    ends->addStretch(1);
    ends->addWidget(new QLabel(QStringLiteral("柔らかい"), this));
    softnessGrid->addLayout(ends, 2, 0, 1, 2);

    auto* top = new QHBoxLayout;
    top->addLayout(common.colourRow, 1);
    top->addLayout(common.buttonColumn);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(common.warp, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addLayout(softnessGrid);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body_);
    layout->addLayout(bottom);
    // The window follows its layout's size hint, so it also fits the rows that a kind's
    // constructor adds after this one has finished.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

Qx3DViewInputEdit* QxMetaKindPropertyDlg::makeEdit(QWidget* parent, int id,
                                                   QxInputEdit::ValueKind kind) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = kind;
    edit->setFixedWidth(80);
    return edit;
}

Qx3DViewInputEdit* QxMetaKindPropertyDlg::makeSizeEdit(QWidget* parent, int id, double minimum) {
    Qx3DViewInputEdit* edit = makeEdit(parent, id, QxInputEdit::NonNegativeReal);
    edit->hasMinimum = true;
    edit->realMinimum = minimum;
    return edit;
}

QLabel* QxMetaKindPropertyDlg::rightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent != nullptr ? parent : this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// After the loop, row is the number of the kind's own rows, which is where the weight goes. With
// two rows given they take 0 and 1, the weight takes 2 and row 3 stretches. The dialog has a
// single weight edit, so it calls either this or buildRoundedBody().
QGridLayout* QxMetaKindPropertyDlg::makeValueColumn(std::initializer_list<ValueRow> rows) {
    auto* column = new QGridLayout;
    int row = 0;
    for (const ValueRow& value : rows) {
        column->addWidget(rightLabel(value.label), row, 0);
        column->addWidget(value.edit, row, 1);
        ++row;
    }
    column->addWidget(rightLabel(QStringLiteral("強度：")), row, 0);
    column->addWidget(weightEdit(), row, 1);
    column->setRowStretch(row + 1, 1);
    return column;
}

QGroupBox* QxMetaKindPropertyDlg::makeAxisGroup(const QString& title,
                                                const char16_t* const labels[3], int firstLabelId,
                                                Qx3DViewInputEdit* const edits[3]) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    for (int row = 0; row < 3; ++row) {
        const int id = firstLabelId + row;
        auto* label = rightLabel(QString::fromUtf16(labels[row]), box);
        // The name has to be set before colorAxisLabels() runs, as the axis colour is chosen by
        // the label's id: 1674 gives (1674 - 1670) % 3 = 1, the Y colour.
        label->setObjectName(QString::number(id));
        // The edits were made as children of the dialog; from here the box owns them.
        edits[row]->setParent(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(edits[row], row, 1);
    }
    colorAxisLabels(box);
    return box;
}

QGroupBox* QxMetaKindPropertyDlg::makeCentreGroup(const QString& title) {
    static const char16_t* const labels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    Qx3DViewInputEdit* edits[3];
    for (int axis = 0; axis < 3; ++axis) {
        edits[axis] = makeEdit(this, 1140 + axis, QxInputEdit::Real);
        // A locked centre is disabled but still bound, so it is shown and read back like the other
        // values.
        edits[axis]->setEnabled(!form_.centreLocked);
        bind(edits[axis], form_.centre[axis], &form_.centreVaries[axis]);
    }
    return makeAxisGroup(title, labels, 1670, edits);
}

QGroupBox* QxMetaKindPropertyDlg::makeAngleGroup(int firstLabelId) {
    static const char16_t* const labels[3] = {u"Ｘ軸：", u"Ｙ軸：", u"Ｚ軸："};
    static const int ids[3] = {1181, 1183, 1184};
    Qx3DViewInputEdit* edits[3];
    for (int axis = 0; axis < 3; ++axis) {
        edits[axis] = makeEdit(this, ids[axis], QxInputEdit::Real);
        bind(edits[axis], form_.angles[axis], &form_.angleVaries[axis]);
    }
    return makeAxisGroup(QStringLiteral("傾き（回転角度）"), labels, firstLabelId, edits);
}

// Binds the three sizes and places the groups in column 0, each spanning three rows, with the
// single edits in columns 1 and 2 beside them. It doesn't show the values, so the kind's
// constructor still has to call finishLayout() afterwards.
void QxMetaKindPropertyDlg::buildRoundedBody(float& radius, bool& radiusVaries, float& height,
                                             bool& heightVaries, float& rounding,
                                             bool& roundingVaries, QLayout* kindRow) {
    // Sizes below this are refused by the edits' arrow keys.
    constexpr double smallestSize = 0.001;
    Qx3DViewInputEdit* radiusEdit = makeSizeEdit(this, 1143, smallestSize);
    Qx3DViewInputEdit* heightEdit = makeSizeEdit(this, 1121, smallestSize);
    Qx3DViewInputEdit* roundingEdit = makeSizeEdit(this, 1445, smallestSize);
    bind(radiusEdit, radius, &radiusVaries);
    bind(heightEdit, height, &heightVaries);
    bind(roundingEdit, rounding, &roundingVaries);

    QGridLayout* grid = body();
    grid->addWidget(makeCentreGroup(), 0, 0, 3, 1);
    grid->addWidget(rightLabel(QStringLiteral("半径：")), 0, 1);
    grid->addWidget(radiusEdit, 0, 2);
    grid->addWidget(rightLabel(QStringLiteral("高さ：")), 1, 1);
    grid->addWidget(heightEdit, 1, 2);
    // Without a row of the kind's own, grid row 2 holds just the lower part of the centre group,
    // and the rows below keep their numbers.
    if (kindRow != nullptr)
        grid->addLayout(kindRow, 2, 1, 1, 2);
    grid->addWidget(makeAngleGroup(1673), 3, 0, 3, 1);
    grid->addWidget(rightLabel(QStringLiteral("丸みの大きさ：")), 3, 1);
    grid->addWidget(roundingEdit, 3, 2);
    grid->addWidget(rightLabel(QStringLiteral("強度：")), 4, 1);
    grid->addWidget(weightEdit(), 4, 2);
}

// The addresses of value and *varies are kept, so both must outlive the edit. The flag is cleared
// on textEdited, which Qt sends for the user's typing but not for setText(), so filling the edits
// leaves the flags as they are.
void QxMetaKindPropertyDlg::bind(Qx3DViewInputEdit* edit, float& value, bool* varies) {
    edits_.bind(edit, value, varies);
}

// Runs after the last bind(), because an edit bound later would stay empty and OK would read that
// empty text into the form.
void QxMetaKindPropertyDlg::finishLayout() {
    edits_.write();
}

// The window closes only when the form accepts the values just read. After a refusal the focus
// goes to refusalFocus(), which a kind can override.
void QxMetaKindPropertyDlg::accept() {
    if (edits_.accept(this, refusalFocus()))
        QDialog::accept();
}
