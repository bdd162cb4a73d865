/*
 * Shows the eight warp steps as boxes of three axis edits and hands the entered values back when
 * they pass the check. One table, groups, ties each step to its title, its control ids and its
 * member of the values, and the constructor, edit() and readEdits() walk it with the same index as
 * edits_. The dialog works on its own copy of the values: OK reads the edits into it and checks
 * it, and the function made by runner() copies it to the caller after acceptance.
 */
#include "app/dialogs/QxMetaWarpDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// How the edits of one group behave; minimum and maximum count only while limited is set, which
// turns on both bounds together.
struct Limits {
    bool nonNegative;
    bool limited;
    double minimum, maximum;
    const char* unit;
};

// Expand is the one field whose edits take no negative values. The taper, bend and wring ranges
// are symmetric about zero.
Limits limitsOf(QxMetaWarpField field) {
    switch (field) {
    case QxMetaWarpField::Shear:
        return {false, false, 0.0, 0.0, "倍"};
    case QxMetaWarpField::Expand:
        return {true, true, metaWarpExpandMinimum, metaWarpExpandMaximum, "倍"};
    case QxMetaWarpField::Rotation:
        return {false, false, 0.0, 0.0, "度"};
    case QxMetaWarpField::Taper:
        return {false, true, -metaWarpTaperLimit, metaWarpTaperLimit, "倍"};
    case QxMetaWarpField::Twist:
        return {false, false, 0.0, 0.0, "度"};
    case QxMetaWarpField::Bend:
        return {false, true, -metaWarpBendLimit, metaWarpBendLimit, "度"};
    case QxMetaWarpField::Wring:
        return {false, true, -metaWarpWringLimit, metaWarpWringLimit, ""};
    // Move ends up here: no limits and no unit, so its unit label stays empty.
    default:
        return {false, false, 0.0, 0.0, ""};
    }
}

QString realText(float value) {
    return QString::fromStdU16String(formatReal(double(value), 8));
}

} // namespace

// The order sets each box's place and has to match the numbers in the titles, which the note at
// the bottom explains as the order of the steps. The loops count eight rows of three axes, so a
// new step needs those counts changed too.
const QxMetaWarpDlg::Group QxMetaWarpDlg::groups[8] = {
    {QxMetaWarpField::Shear, "せん断(1)", {1374, 1375, 1376}, &QxMetaWarpDialogValues::shear},
    {QxMetaWarpField::Expand, "拡大(2)", {1370, 1371, 1373}, &QxMetaWarpDialogValues::expand},
    {QxMetaWarpField::Rotation, "回転(3)", {1181, 1183, 1184}, &QxMetaWarpDialogValues::rotation},
    {QxMetaWarpField::Move, "移動(4)", {1170, 1171, 1172}, &QxMetaWarpDialogValues::move},
    {QxMetaWarpField::Taper, "先細り(5)", {1190, 1192, 1194}, &QxMetaWarpDialogValues::taper},
    {QxMetaWarpField::Twist, "ねじる(6)", {1173, 1174, 1176}, &QxMetaWarpDialogValues::twist},
    {QxMetaWarpField::Bend, "曲げる(7)", {1178, 1180, 1187}, &QxMetaWarpDialogValues::bend},
    {QxMetaWarpField::Wring, "絞る(8)", {1196, 1198, 1200}, &QxMetaWarpDialogValues::wring},
};

QxMetaWarpDlg::QxMetaWarpDlg(const QxMetaWarpDialogValues& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    setWindowTitle(QStringLiteral("変形"));
    auto* grid = new QGridLayout;
    static const char* const axisNames[3] = {"X", "Y", "Z"};
    for (int g = 0; g < 8; ++g) {
        const Group& group = groups[g];
        const Limits limits = limitsOf(group.field);
        auto* box = new QGroupBox(QString::fromUtf8(group.title), this);
        auto* boxGrid = new QGridLayout(box);
        for (int axis = 0; axis < 3; ++axis) {
            auto* label = new QLabel(QString::fromLatin1(axisNames[axis]), box);
            colorAxisLabel(label, axis);
            auto* edit = new Qx3DViewInputEdit(box);
            edit->setObjectName(QString::number(group.ids[axis]));
            edit->valueKind = limits.nonNegative ? QxInputEdit::NonNegativeReal : QxInputEdit::Real;
            edit->hasMinimum = limits.limited;
            edit->hasMaximum = limits.limited;
            edit->realMinimum = limits.minimum;
            edit->realMaximum = limits.maximum;
            // The member pointer picks the step's three values; for g = 1 and axis = 2 this is
            // expand[2], shown in edit 1373.
            edit->setText(realText((values_.*group.member)[axis]));
            edits_[g][axis] = edit;
            boxGrid->addWidget(label, axis, 0);
            boxGrid->addWidget(edit, axis, 1);
            boxGrid->addWidget(new QLabel(QString::fromUtf8(limits.unit), box), axis, 2);
        }
        // Four boxes to a row: g = 6, the bend, lands in row 1, column 2.
        grid->addWidget(box, g / 4, g % 4);
    }
    auto* note =
        new QLabel(QStringLiteral("かっこの中の数字は、変形される順番を表しています。"), this);
    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Finds the edit by field, not by table position, so accept() doesn't depend on the table's order.
// An axis outside 0 to 2, or a field without a group, gives null.
Qx3DViewInputEdit* QxMetaWarpDlg::edit(QxMetaWarpField field, int axis) const {
    for (int g = 0; g < 8; ++g) {
        if (groups[g].field == field && axis >= 0 && axis < 3)
            return edits_[g][axis];
    }
    return nullptr;
}

// Reads all 24 edits into the dialog's own copy. There are no varies flags here, so an edit is
// read even if the user never touched it.
void QxMetaWarpDlg::readEdits() {
    for (int g = 0; g < 8; ++g) {
        for (int axis = 0; axis < 3; ++axis) {
            const double v = parseLeadingReal(edits_[g][axis]->text().toStdU16String());
            (values_.*groups[g].member)[axis] = static_cast<float>(v);
        }
    }
}

// An empty message means the values passed. Otherwise the message is shown, the edit it concerns
// is focused with its text selected, and the dialog stays open; when edit() finds none, the focus
// is left alone. The next OK reads all edits again.
void QxMetaWarpDlg::accept() {
    readEdits();
    const QxMetaWarpCheck check = checkMetaWarpDialogValues(values_);
    if (!check.message.empty()) {
        showDialogMessage(this, QString::fromStdU16String(check.message));
        if (Qx3DViewInputEdit* field = edit(check.field, check.axis)) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    QDialog::accept();
}

// The returned function keeps the bare parent pointer, so it must not be called after the parent
// is gone. Each call builds a new dialog from the values passed in, and cancelling returns false
// with those values untouched.
QxMetaWarpDialogRun QxMetaWarpDlg::runner(QWidget* parent) {
    return [parent](QxMetaWarpDialogValues& values) {
        QxMetaWarpDlg dialog(values, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        values = dialog.values();
        return true;
    };
}
