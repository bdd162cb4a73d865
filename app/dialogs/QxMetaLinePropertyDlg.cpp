/*
 * Adds the line's rows to the shared dialog: the shared centre group serves as the start point
 * under another title, and the end point and the two end radii get groups of their own. All are
 * bound to the form before finishLayout() shows them.
 */
#include "app/dialogs/QxMetaLinePropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

template <>
QxMetaLinePropertyDlg::QxMetaKindRowsDlg(QxMetaLinePropertyForm& form, QxDocumentServices& document,
                                         QxMaterialChooser* chooser, QWidget* parent)
    : QxMetaKindPropertyDlg(form, document, chooser, QStringLiteral("線分メタボールの属性"),
                            parent) {
    static const char16_t* const labels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    static const int endIds[3] = {1161, 1163, 1164};
    Qx3DViewInputEdit* ends[3];
    for (int axis = 0; axis < 3; ++axis) {
        ends[axis] = makeEdit(this, endIds[axis], QxInputEdit::Real);
        // The end point is locked together with the start, by the same flag that makeCentreGroup()
        // checks.
        ends[axis]->setEnabled(!form.centreLocked);
        bind(ends[axis], form.end[axis], &form.endVaries[axis]);
    }
    QGroupBox* endGroup = makeAxisGroup(QStringLiteral("終点"), labels, 1673, ends);

    auto* radiusGroup = new QGroupBox(QStringLiteral("半径"), this);
    auto* radiusGrid = new QGridLayout(radiusGroup);
    static const int radiusIds[2] = {1143, 1408};
    static const char16_t* const radiusLabels[2] = {u"始点：", u"終点："};
    // Index 0 is the start and 1 the end, in the ids, the labels and the form's arrays alike: end
    // = 1 makes edit 1408, labelled "終点：" and bound to form.radius[1]. These edits belong to the
    // group box from the beginning.
    for (int end = 0; end < 2; ++end) {
        Qx3DViewInputEdit* edit = makeSizeEdit(radiusGroup, radiusIds[end], 0.001);
        bind(edit, form.radius[end], &form.radiusVaries[end]);
        radiusGrid->addWidget(rightLabel(QString::fromUtf16(radiusLabels[end]), radiusGroup), end,
                              0);
        radiusGrid->addWidget(edit, end, 1);
    }
    QGridLayout* values = makeValueColumn();

    body()->addWidget(makeCentreGroup(QStringLiteral("始点")), 0, 0);
    body()->addWidget(endGroup, 0, 1);
    body()->addWidget(radiusGroup, 1, 0);
    body()->addLayout(values, 1, 1);
    finishLayout();
}
