/*
 * Builds and serves the controls shared by the deformation frame dialogs. The making functions
 * fill arrays owned by the caller, who keeps the pointers for later reading and enabling, while
 * the widgets themselves belong to their Qt parents. The vector fields must be made before
 * enableFrameVectors is called, since it uses all six pointers unchecked.
 */
#include "app/dialogs/QxAxisFrameDlgParts.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

// No button group is made: radio buttons with the same parent exclude each other by default, so
// another ungrouped radio button in that parent would join these four.
void makeDirectionChoices(QWidget* parent, QBoxLayout* column, QRadioButton* choices[4]) {
    const struct {
        int id;
        const char* text;
    } made[4] = {{1467, "自動"}, {2168, "視線方向"}, {2166, "三次元カーソル"}, {1471, "指定"}};
    // The position in the table is also the index in choices, so index 3 is the button that asks
    // for typed directions.
    for (int k = 0; k < 4; ++k) {
        choices[k] = new QRadioButton(QString::fromUtf8(made[k].text), parent);
        choices[k]->setObjectName(QString::number(made[k].id));
        column->addWidget(choices[k]);
    }
}

// The returned group is in no layout yet; the caller adds it. Label ids count up from firstLabel,
// so 1673 gives 1673, 1674 and 1675 for X, Y and Z.
QGroupBox* makeAxisVectorGroup(QWidget* parent, const QString& title, const int ids[3],
                               int firstLabel, Qx3DViewInputEdit* fields[3]) {
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    const char* const names[3] = {"Ｘ：", "Ｙ：", "Ｚ："};
    for (int axis = 0; axis < 3; ++axis) {
        fields[axis] = makeRealField(group, ids[axis], QxInputEdit::Real);
        grid->addWidget(
            makeFieldLabel(group, QString::fromUtf8(names[axis]), firstLabel + axis, axis), axis,
            0);
        grid->addWidget(fields[axis], axis, 1);
    }
    return group;
}

void makeFrameVectorGroups(QWidget* parent, QBoxLayout* row, int referenceLabel, int centreLabel,
                           Qx3DViewInputEdit* reference[3], Qx3DViewInputEdit* centre[3]) {
    // The field ids are listed one by one because they are not all consecutive, unlike the label
    // ids.
    const int referenceIds[3] = {1377, 1378, 1032};
    const int centreIds[3] = {1020, 1022, 1024};
    row->addWidget(makeAxisVectorGroup(parent, QStringLiteral("基準方向"), referenceIds,
                                       referenceLabel, reference));
    row->addWidget(
        makeAxisVectorGroup(parent, QStringLiteral("中心軸"), centreIds, centreLabel, centre));
}

// Switches both vectors together, so they are either all editable or all greyed out.
void enableFrameVectors(Qx3DViewInputEdit* const reference[3], Qx3DViewInputEdit* const centre[3],
                        bool editable) {
    for (int axis = 0; axis < 3; ++axis) {
        reference[axis]->setEnabled(editable);
        centre[axis]->setEnabled(editable);
    }
}

// Reached from acceptFrameForm when the form declines, with the text the form supplied.
void showFrameRefusal(QWidget* dialog, const std::u16string& message) {
    showDialogMessage(dialog, QString::fromStdU16String(message));
}
