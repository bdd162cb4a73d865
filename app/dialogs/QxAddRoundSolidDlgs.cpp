#include "app/dialogs/QxAddRoundSolidDlgs.h"

#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "commands/QxAddCylinderForm.h"
#include "commands/QxAddDiscForm.h"
#include "commands/QxAddRoundedConeForm.h"
#include "commands/QxAddRoundedCylinderForm.h"
#include "commands/QxAddTruncatedConeForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A titled group holding a grid of labelled fields.
QGroupBox* roundFieldGroup(QWidget* owner, const QString& title, QLayout* grid)
{
    auto* group = new QGroupBox(title, owner);
    group->setLayout(grid);
    return group;
}

// Label 2174 "半径：" follows the ring-count field's enabled state.
void followRingCountField(QxAddFigureDlg* dialog, int ringsId, int labelId)
{
    QLabel* label = dialog->findChild<QLabel*>(QString::number(labelId));
    QWidget* rings = dialog->findChild<QWidget*>(QString::number(ringsId));
    if (label == nullptr || rings == nullptr)
        return;
    const auto update = [label, rings] { label->setEnabled(rings->isEnabled()); };
    update();
    for (const int cap : {1166, 1167})
        if (auto* box = dialog->findChild<QCheckBox*>(QString::number(cap)))
            QObject::connect(box, &QCheckBox::clicked, dialog, update);
}

} // namespace

QxAddTruncatedConeDlg::QxAddTruncatedConeDlg(QxAddTruncatedConeForm& form, QxMaterialChooser* chooser,
                                             QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent)
{
    using F = QxAddTruncatedConeForm;
    auto* body = new QGridLayout;
    body->addWidget(axisGroup(QStringLiteral("原点"), {F::originX, F::originY, F::originZ}, 1670), 0, 0);
    body->addWidget(axisGroup(QStringLiteral("方向（回転角度）"), {F::angleX, F::angleY, F::angleZ}, 1676, true),
                    1, 0);
    auto* sizes = fieldGrid({{QStringLiteral("半径(上)："), F::topRadius},
                             {QStringLiteral("半径(下)："), F::bottomRadius},
                             {QStringLiteral("高さ："), F::height}});
    sizes->addWidget(field(F::topCap, QStringLiteral("上面")), 3, 0);
    sizes->addWidget(field(F::bottomCap, QStringLiteral("下面")), 3, 1);
    body->addLayout(sizes, 0, 1);
    auto* counts = fieldGrid({{QStringLiteral("円周："), F::around}, {QStringLiteral("縦："), F::along}});
    counts->addWidget(label(QStringLiteral("半径："), F::ringsLabel), 2, 0);
    counts->addWidget(field(F::rings), 2, 1);
    body->addWidget(roundFieldGroup(this, QStringLiteral("分割数"), counts), 1, 1);
    setBody(body);
    followRingCountField(this, F::rings, F::ringsLabel);
}

QxAddCylinderDlg::QxAddCylinderDlg(QxAddCylinderForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent)
{
    using F = QxAddCylinderForm;
    auto* body = new QGridLayout;
    body->addWidget(axisGroup(QStringLiteral("原点"), {F::originX, F::originY, F::originZ}, 1670), 0, 0);
    body->addWidget(axisGroup(QStringLiteral("方向（回転角度）"), {F::angleX, F::angleY, F::angleZ}, 1676, true),
                    1, 0);
    auto* sizes = fieldGrid({{QStringLiteral("半径："), F::radius}, {QStringLiteral("高さ："), F::height}});
    sizes->addWidget(field(F::topCap, QStringLiteral("上面")), 2, 0);
    sizes->addWidget(field(F::bottomCap, QStringLiteral("下面")), 2, 1);
    body->addLayout(sizes, 0, 1);
    auto* counts = fieldGrid({{QStringLiteral("円周："), F::around}, {QStringLiteral("縦："), F::along}});
    counts->addWidget(label(QStringLiteral("半径："), F::ringsLabel), 2, 0);
    counts->addWidget(field(F::rings), 2, 1);
    body->addWidget(roundFieldGroup(this, QStringLiteral("分割数"), counts), 1, 1);
    setBody(body);
    followRingCountField(this, F::rings, F::ringsLabel);
    // A cap click reads every field, the count around with its range check.
    for (const int cap : {F::topCap, F::bottomCap})
        if (auto* box = findChild<QCheckBox*>(QString::number(cap)))
            connect(box, &QCheckBox::clicked, this, [this] { readAroundInRange(); });
}

bool QxAddCylinderDlg::readAroundInRange()
{
    auto* edit = findChild<QLineEdit*>(QString::number(QxAddCylinderForm::around));
    if (edit == nullptr)
        return true;
    bool isNumber = false;
    const long long typed = edit->text().trimmed().toLongLong(&isNumber);
    if (!isNumber || (typed >= QxAddCylinderForm::aroundMinimum && typed <= QxAddCylinderForm::aroundMaximum))
        return true;
    showDialogMessage(this, rangeMessage(QxAddCylinderForm::aroundMinimum, QxAddCylinderForm::aroundMaximum));
    edit->setFocus();
    edit->selectAll();
    return false;
}

void QxAddCylinderDlg::accept()
{
    if (readAroundInRange())
        QxAddFigureDlg::accept();
}

QxAddDiscDlg::QxAddDiscDlg(QxAddDiscForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent)
{
    using F = QxAddDiscForm;
    auto* body = new QGridLayout;
    body->addWidget(axisGroup(QStringLiteral("中心"), {F::centreX, F::centreY, F::centreZ}, 1670), 0, 0);
    body->addWidget(axisGroup(QStringLiteral("方向（回転角度）"), {F::angleX, F::angleY, F::angleZ}, 1676, true),
                    1, 0);
    body->addLayout(fieldGrid({{QStringLiteral("半径："), F::radius}}), 0, 1);
    body->addWidget(roundFieldGroup(this, QStringLiteral("分割数"),
                                    fieldGrid({{QStringLiteral("円周方向："), F::around},
                                               {QStringLiteral("半径方向："), F::rings}})),
                    1, 1);
    setBody(body);
}

QxAddRoundedCylinderDlg::QxAddRoundedCylinderDlg(QxAddRoundedCylinderForm& form, QxMaterialChooser* chooser,
                                                 QWidget* parent)
    : QxAddRoundedSolidDlg(form, chooser, parent)
{
    setBody(roundedSolidBody());
}

QxAddRoundedConeDlg::QxAddRoundedConeDlg(QxAddRoundedConeForm& form, QxMaterialChooser* chooser,
                                         QWidget* parent)
    : QxAddRoundedSolidDlg(form, chooser, parent)
{
    setBody(roundedSolidBody());
}

QxAddRoundedSolidDlg::QxAddRoundedSolidDlg(QxAddFigureForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent)
{
}

QGridLayout* QxAddRoundedSolidDlg::roundedSolidBody()
{
    auto* body = new QGridLayout;
    body->addWidget(axisGroup(QStringLiteral("原点"), {originXId, originYId, originZId}, 1670),
                    0, 0);
    body->addWidget(axisGroup(QStringLiteral("方向（回転角度）"), {angleXId, angleYId, angleZId},
                              1676, true),
                    1, 0);
    body->addLayout(fieldGrid({{QStringLiteral("半径："), radiusId}, {QStringLiteral("高さ："), heightId}}), 0, 1);
    body->addWidget(roundFieldGroup(this, QStringLiteral("分割数"),
                                    fieldGrid({{QStringLiteral("円周："), aroundId},
                                               {QStringLiteral("縦："), alongId},
                                               {QStringLiteral("半径："), ringsId}})),
                    1, 1);
    body->addWidget(roundFieldGroup(this, QStringLiteral("角丸め"),
                                    fieldGrid({{QStringLiteral("半径："), roundingId},
                                               {QStringLiteral("分割数："), roundingCountId}})),
                    2, 1);
    return body;
}
