/*
 * Builds the bodies of the round solids' dialogs from labelled fields, each dialog passing its
 * grid to setBody. The truncated cone and the cylinder share setCappedRoundBody and differ in the
 * sizes they hand it; the disc and the rounded solids lay out their own grids. Widgets are found
 * again later by object name, which is the field id in decimal. The cylinder adds a range check on
 * the count around, run on a cap click and before accepting.
 */
#include "app/dialogs/QxAddRoundSolidDlgs.h"

#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "commands/QxAddCylinderForm.h"
#include "commands/QxAddDiscForm.h"
#include "commands/QxAddRoundedSolidForm.h"
#include "commands/QxAddTruncatedConeForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Label 2174 "半径：" follows the ring-count field's enabled state.
void followRingCountField(QxAddFigureDlg* dialog, int ringsId, int labelId)
{
    // Without the label or the ring field there is nothing to keep in step, so the function
    // returns and connects nothing.
    QLabel* label = dialog->findChild<QLabel*>(QString::number(labelId));
    QWidget* rings = dialog->findChild<QWidget*>(QString::number(ringsId));
    if (label == nullptr || rings == nullptr)
        return;
    const auto update = [label, rings] { label->setEnabled(rings->isEnabled()); };
    // Run once by hand for the opening state, because clicked comes from the user's clicks and not
    // from setChecked.
    update();
    // Qt runs slots in the order of their connection, so this update sees the state left by
    // handlers connected to the same box earlier. A cap box that is not found is skipped.
    for (const int cap : {1166, 1167})
        if (auto* box = dialog->findChild<QCheckBox*>(QString::number(cap)))
            QObject::connect(box, &QCheckBox::clicked, dialog, update);
}

} // namespace

QxAddCappedRoundDlg::QxAddCappedRoundDlg(QxAddFigureForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent)
{
}

// Called from the constructors of derived dialogs, since the sizes differ between them.
void QxAddCappedRoundDlg::setCappedRoundBody(std::initializer_list<std::pair<QString, int>> sizes)
{
    using F = QxAddCappedRoundForm;
    QGridLayout* body = placementBody(QStringLiteral("原点"), AnglesPlace::below);
    QGridLayout* sizeGrid = fieldGrid(sizes);
    // The caps go in the row after the last size: row 3 for the cone with its three sizes, row 2
    // for the cylinder with two.
    const int capRow = static_cast<int>(sizes.size());
    sizeGrid->addWidget(field(F::topCap, QStringLiteral("上面")), capRow, 0);
    sizeGrid->addWidget(field(F::bottomCap, QStringLiteral("下面")), capRow, 1);
    body->addLayout(sizeGrid, 0, 1);
    auto* counts = fieldGrid({{QStringLiteral("円周："), F::around}, {QStringLiteral("縦："), F::along}});
    // This row is built by hand, not through fieldGrid, because its label needs an id by which
    // followRingCountField can find it.
    counts->addWidget(label(QStringLiteral("半径："), F::ringsLabel), 2, 0);
    counts->addWidget(field(F::rings), 2, 1);
    auto* countGroup = new QGroupBox(QStringLiteral("分割数"), this);
    countGroup->setLayout(counts);
    body->addWidget(countGroup, 1, 1);
    setBody(body);
    // Comes after setBody, when the widgets are in place and the ring field's first state can be
    // read.
    followRingCountField(this, F::rings, F::ringsLabel);
}

QxAddTruncatedConeDlg::QxAddTruncatedConeDlg(QxAddTruncatedConeForm& form, QxMaterialChooser* chooser,
                                             QWidget* parent)
    : QxAddCappedRoundDlg(form, chooser, parent)
{
    using F = QxAddTruncatedConeForm;
    setCappedRoundBody({{QStringLiteral("半径(上)："), F::topRadius},
                        {QStringLiteral("半径(下)："), F::bottomRadius},
                        {QStringLiteral("高さ："), F::height}});
}

QxAddCylinderDlg::QxAddCylinderDlg(QxAddCylinderForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddCappedRoundDlg(form, chooser, parent)
{
    using F = QxAddCylinderForm;
    setCappedRoundBody({{QStringLiteral("半径："), F::radius}, {QStringLiteral("高さ："), F::height}});
    // A cap click reads every field, the count around with its range check.
    for (const int cap : {F::topCap, F::bottomCap})
        if (auto* box = findChild<QCheckBox*>(QString::number(cap)))
            connect(box, &QCheckBox::clicked, this, [this] { readAroundInRange(); });
}

// Returns false only for a whole number outside the range, after showing the message and selecting
// the text for retyping. With 3 to 360, typing 2 is refused and 360 passes. Text that is no whole
// number, such as an empty field or 12.5, returns true and is left to the code that runs next.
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

// A refused count returns before the base accept, so the dialog stays open with the focus in that
// field.
void QxAddCylinderDlg::accept()
{
    if (readAroundInRange())
        QxAddFigureDlg::accept();
}

QxAddDiscDlg::QxAddDiscDlg(QxAddDiscForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent)
{
    using F = QxAddDiscForm;
    QGridLayout* body = placementBody(QStringLiteral("中心"), AnglesPlace::below);
    body->addLayout(fieldGrid({{QStringLiteral("半径："), F::radius}}), 0, 1);
    body->addWidget(fieldGroup(QStringLiteral("分割数"),
                               {{QStringLiteral("円周方向："), F::around}, {QStringLiteral("半径方向："), F::rings}}),
                    1, 1);
    setBody(body);
}

QxAddRoundedSolidDlg::QxAddRoundedSolidDlg(QxAddRoundedSolidForm& form, QxMaterialChooser* chooser,
                                           QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent)
{
    using F = QxAddRoundedSolidForm;
    QGridLayout* body = placementBody(QStringLiteral("原点"), AnglesPlace::below);
    body->addLayout(fieldGrid({{QStringLiteral("半径："), F::radius}, {QStringLiteral("高さ："), F::height}}), 0, 1);
    body->addWidget(fieldGroup(QStringLiteral("分割数"), {{QStringLiteral("円周："), F::around},
                                                          {QStringLiteral("縦："), F::along},
                                                          {QStringLiteral("半径："), F::rings}}),
                    1, 1);
    body->addWidget(fieldGroup(QStringLiteral("角丸め"),
                               {{QStringLiteral("半径："), F::rounding}, {QStringLiteral("分割数："), F::roundingCount}}),
                    2, 1);
    setBody(body);
}
