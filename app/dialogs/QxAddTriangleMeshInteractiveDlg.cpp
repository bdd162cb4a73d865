/*
 * Edits the position of a mesh point and the fan mode, and copies both between the controls and
 * the form. The index of a radio button in modes_ is itself the fan mode value, 0 to 2, so the
 * order in which the constructor makes the buttons fixes what loadControls and readControls
 * exchange with the form.
 */
#include "app/dialogs/QxAddTriangleMeshInteractiveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "interaction/QxAddTriangleMeshForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QxAddTriangleMeshInteractiveDlg::QxAddTriangleMeshInteractiveDlg(QxAddTriangleMeshForm& form, QWidget* owner)
    : QxPlacingDialog(form, 418, QStringLiteral("三角形メッシュの追加"), owner), form_(form) {
    auto* modeRow = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const QString texts[3] = {QStringLiteral("右回転"), QStringLiteral("左回転"),
                              QStringLiteral("交互")};
    // Runs parallel to the texts above: entry m of both arrays describes the button for fan mode
    // m, so they must be reordered together.
    const int ids[3] = {QxAddTriangleMeshForm::turnRightRadio,
                        QxAddTriangleMeshForm::turnLeftRadio,
                        QxAddTriangleMeshForm::alternateRadio};
    for (int m = 0; m < 3; ++m) {
        auto* radio = new QRadioButton(texts[m], this);
        radio->setObjectName(QString::number(ids[m]));
        // The group makes the three buttons exclude each other, so at most one of them is checked
        // when the mode is read.
        group->addButton(radio, m);
        modeRow->addWidget(radio);
        modes_[std::size_t(m)] = radio;
    }
    compactLayout()->addLayout(modeRow);

    position_ = addPointFields(addFieldGrid(fullPart(), fullLayout()),
                               {QxAddTriangleMeshForm::xField, QxAddTriangleMeshForm::yField,
                                QxAddTriangleMeshForm::zField},
                               1670);
    addAddButton(fullLayout(), QxAddTriangleMeshForm::addButton, [this] { form_.addTypedPoint(); });
    addEndButtons(QStringLiteral("閉じる"), QString());
}

void QxAddTriangleMeshInteractiveDlg::loadControls() {
    writePoint(position_, form_.position);
    // A mode outside 0 to 2 would index past modes_, so it is skipped and the buttons keep their
    // present state.
    if (form_.fanMode >= 0 && form_.fanMode < 3)
        modes_[std::size_t(form_.fanMode)]->setChecked(true);
}

bool QxAddTriangleMeshInteractiveDlg::readControls() {
    // The point is read first; when that fails, the form's fan mode has not been changed.
    if (!readPoint(position_, form_.position))
        return false;
    // With no button checked, fanMode keeps its former value.
    for (int m = 0; m < 3; ++m)
        if (modes_[std::size_t(m)]->isChecked())
            form_.fanMode = m;
    return true;
}
