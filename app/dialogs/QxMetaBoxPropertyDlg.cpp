/*
 * Builds the attribute dialog for both the box and the pyramid, told apart by form.pyramid. The
 * flag changes the title and the third size label; the fields, their ids and their bindings are
 * the same for both. The base class supplies the shared rows, and finishLayout comes last, once
 * the body is filled.
 */
#include "app/dialogs/QxMetaBoxPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

template <>
QxMetaBoxPropertyDlg::QxMetaKindRowsDlg(QxMetaBoxPropertyForm& form, QxDocumentServices& document,
                                        QxMaterialChooser* chooser, QWidget* parent)
    : QxMetaKindPropertyDlg(form, document, chooser,
                            form.pyramid ? QStringLiteral("四角錐メタボールの属性")
                                         : QStringLiteral("直方体メタボールの属性"),
                            parent) {
    static const char16_t* const boxLabels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    static const char16_t* const pyramidLabels[3] = {u"Ｘ：", u"Ｙ：", u"高さ："};
    // The ids go up in steps of two, so they are listed instead of being counted up from the axis.
    static const int widthIds[3] = {1158, 1160, 1162};
    Qx3DViewInputEdit* widths[3];
    for (int axis = 0; axis < 3; ++axis) {
        widths[axis] = makeSizeEdit(this, widthIds[axis], 0.001);
        bind(widths[axis], form.width[axis], &form.widthVaries[axis]);
    }
    // 1673 names the first label, so the third one is 1673 + 2 = 1675, the name looked up below.
    QGroupBox* sizeGroup = makeAxisGroup(QStringLiteral("大きさ"),
                                         form.pyramid ? pyramidLabels : boxLabels, 1673, widths);
    if (form.pyramid) {
        // "高さ：" is a plain label, not the z label 1675.
        if (auto* height = sizeGroup->findChild<QLabel*>(QStringLiteral("1675"))) {
            // Clearing the name stops later lookups from taking this label for the z label; the
            // group's palette replaces any colour the label was given as one.
            height->setObjectName(QString());
            height->setPalette(sizeGroup->palette());
        }
    }

    Qx3DViewInputEdit* corner = makeSizeEdit(this, 1445, 0.001);
    bind(corner, form.corner, &form.cornerVaries);
    auto* values = new QGridLayout;
    // The caption spans both columns and its field stands below it, in line with the weight field.
    values->addWidget(new QLabel(QStringLiteral("丸みの大きさ："), this), 0, 0, 1, 2);
    values->addWidget(corner, 1, 1);
    values->addWidget(rightLabel(QStringLiteral("強度：")), 2, 0);
    values->addWidget(weightEdit(), 2, 1);
    values->setRowStretch(3, 1);

    body()->addWidget(makeCentreGroup(), 0, 0);
    body()->addWidget(sizeGroup, 0, 1);
    body()->addWidget(makeAngleGroup(1676), 1, 0);
    body()->addLayout(values, 1, 1);
    finishLayout();
}
