/*
 * Puts Qt dialogs over three plain data objects: the new group or joint, the details of one joint
 * kind, and the properties of an existing node. Each dialog fills its controls in the constructor,
 * copies them back with readControls, and leaves checks and state rules to the form or to free
 * functions. The add and property dialogs both open the detail dialog on a local detail form,
 * which is merged back after OK. Two runner objects at the end let other code open the add and
 * property dialogs through registered pointers.
 */
#include "app/dialogs/QxGroupJointDlgs.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "figures/core/QxFormDialog.h"
#include "operations/QxGroupPropertyForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The number makes a round trip through text: readValue later parses what was written here, so
// even an untouched field returns just what the text kept.
void showValue(Qx3DViewInputEdit& field, double value) {
    field.setText(QString::fromStdU16String(formatReal(value, 8)));
}

double readValue(const Qx3DViewInputEdit& field) {
    return parseLeadingReal(field.text().toStdU16String());
}

// The limits 0 to 1 are set on the edit alone; readValue hands on whatever number the text holds
// without checking it against them.
Qx3DViewInputEdit* makeWeightField(QWidget* parent, int id) {
    Qx3DViewInputEdit* field = makeRealField(parent, id, QxInputEdit::NonNegativeReal);
    field->hasMinimum = true;
    field->realMinimum = 0.0;
    field->hasMaximum = true;
    field->realMaximum = 1.0;
    return field;
}

QCheckBox* makeCheck(QWidget* parent, const QString& text, int id) {
    auto* check = new QCheckBox(text, parent);
    // The id in decimal becomes the object name, so 1792 can be found as "1792" with findChild.
    check->setObjectName(QString::number(id));
    return check;
}

} // namespace

// ---- detail dialogs ---------------------------------------------------------------

QxJointDetailDlg::QxJointDetailDlg(QxJointDetailForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    // The kind chooses the layout here and is read again in updateEnabling, so it must not change
    // while the dialog is open.
    const int k = form.kindIndex;
    setObjectName(QString::number(QxJointDetailForm::dialogIdOf(k)));
    setWindowTitle(QString::fromUtf16(QxJointDetailForm::captionOf(k)));
    auto* fields = new QVBoxLayout;

    // Kind 4 has a single check box and no range, bone or weight controls, whose pointers stay
    // null. A non-null orient_ is what the other methods test to return before they touch those
    // pointers.
    if (k == 4) {
        orient_ = makeCheck(this, QStringLiteral("経路に沿って向きを変える"), 1844);
        fields->addWidget(orient_);
        layOutBesideOkCancel(this, fields);
        writeControls();
        return;
    }

    range_ = makeCheck(this, QStringLiteral("可動範囲を指定"), 1792);
    fields->addWidget(range_);
    const auto limitField = [this](int id, QxInputEdit::ValueKind kind) {
        return makeRealField(this, id, kind);
    };
    // Kinds 0 to 2 share one row with a single lower and upper edit. The kind also indexes the
    // labels, so it must not be negative: k = 1 takes "回転範囲：" and adds a degree sign after both
    // edits.
    if (k <= 2) {
        static constexpr const char16_t* labels[] = {u"移動範囲：", u"回転範囲：", u"拡大範囲："};
        auto* row = new QHBoxLayout;
        auto* label = makeFieldLabel(this, QString::fromUtf16(labels[k]));
        lower_.push_back(limitField(1793, QxInputEdit::Real));
        upper_.push_back(limitField(1794, QxInputEdit::Real));
        auto* dash = new QLabel(QStringLiteral("～"), this);
        row->addWidget(label);
        row->addWidget(lower_[0]);
        rangeWidgets_ = {label, dash};
        if (k == 1) {
            auto* degrees = new QLabel(QStringLiteral("度"), this);
            row->addWidget(degrees);
            rangeWidgets_.push_back(degrees);
        }
        row->addWidget(dash);
        row->addWidget(upper_[0]);
        if (k == 1) {
            auto* degrees = new QLabel(QStringLiteral("度"), this);
            row->addWidget(degrees);
            rangeWidgets_.push_back(degrees);
        }
        fields->addLayout(row);
    } else if (k == 3) {
        auto* grid = new QGridLayout;
        auto* tilt = makeFieldLabel(this, QStringLiteral("傾きの範囲："));
        auto* direction = makeFieldLabel(this, QStringLiteral("方向の範囲："));
        // The position in these lists is the index into the form's lower and upper arrays: 0 is
        // the tilt, 1 the direction. Only the tilt edits are limited to non-negative numbers.
        lower_ = {limitField(1797, QxInputEdit::NonNegativeReal),
                  limitField(1795, QxInputEdit::Real)};
        upper_ = {limitField(1798, QxInputEdit::NonNegativeReal),
                  limitField(1796, QxInputEdit::Real)};
        grid->addWidget(tilt, 0, 0);
        grid->addWidget(lower_[0], 0, 1);
        grid->addWidget(upper_[0], 0, 2);
        grid->addWidget(direction, 1, 0);
        grid->addWidget(lower_[1], 1, 1);
        grid->addWidget(upper_[1], 1, 2);
        rangeWidgets_ = {tilt, direction};
        fields->addLayout(grid);
    } else {
        // Entries 0 to 2 are X, Y, Z of the move range and 3 to 5 those of the rotation range. The
        // order of the tables ties an id to its axis, so index 1, the Y move, pairs 2178 with
        // 2182.
        static constexpr int minimumIds[] = {2177, 2178, 2179, 1046, 1049, 1053};
        static constexpr int maximumIds[] = {2180, 2182, 2181, 1056, 1057, 1058};
        for (int i = 0; i < 6; ++i) {
            lower_.push_back(limitField(minimumIds[i], QxInputEdit::Real));
            upper_.push_back(limitField(maximumIds[i], QxInputEdit::Real));
        }
        // Builds one group box from three consecutive entries of lower_ and upper_, which must be
        // filled before. With first = 3 and a = 2 it places entry 5, edits 1053 and 1058, in the Z
        // row of the rotation box.
        const auto box = [&](const QString& title, int first, const QString& low,
                             const QString& high) {
            auto* group = new QGroupBox(title, this);
            auto* grid = new QGridLayout(group);
            auto* lowBox = new QLabel(low, group);
            auto* highBox = new QLabel(high, group);
            grid->addWidget(lowBox, 0, 1);
            grid->addWidget(highBox, 0, 2);
            rangeWidgets_.insert(rangeWidgets_.end(), {group, lowBox, highBox});
            static constexpr const char* axes[] = {"X", "Y", "Z"};
            for (int a = 0; a < 3; ++a) {
                QLabel* axis = makeFieldLabel(group, QString::fromLatin1(axes[a]), 0, a);
                rangeWidgets_.push_back(axis);
                grid->addWidget(axis, a + 1, 0);
                // The edits were created as children of the dialog and move into the group box
                // here, so disabling the box also disables them.
                lower_[static_cast<std::size_t>(first + a)]->setParent(group);
                upper_[static_cast<std::size_t>(first + a)]->setParent(group);
                grid->addWidget(lower_[static_cast<std::size_t>(first + a)], a + 1, 1);
                grid->addWidget(upper_[static_cast<std::size_t>(first + a)], a + 1, 2);
            }
            fields->addWidget(group);
        };
        box(QStringLiteral("移動範囲"), 0, QStringLiteral("最小"), QStringLiteral("最大"));
        box(QStringLiteral("回転範囲"), 3, QStringLiteral("最小(度）"),
            QStringLiteral("最大（度）"));
    }

    bone_ = makeCheck(this, QStringLiteral("ボーン"), 1799);
    fields->addWidget(bone_);
    weights_ = new QGroupBox(QStringLiteral("重み"), this);
    weights_->setObjectName(QStringLiteral("1802"));
    auto* weightGrid = new QGridLayout(weights_);
    originWeight_ = makeWeightField(weights_, 1800);
    tipWeight_ = makeWeightField(weights_, 1801);
    weightLabels_ = {makeFieldLabel(weights_, QStringLiteral("原点側："), 1803),
                     makeFieldLabel(weights_, QStringLiteral("先端側："), 1804)};
    weightGrid->addWidget(weightLabels_[0], 0, 0);
    weightGrid->addWidget(originWeight_, 0, 1);
    weightGrid->addWidget(weightLabels_[1], 1, 0);
    weightGrid->addWidget(tipWeight_, 1, 1);
    fields->addWidget(weights_);

    // The handlers listen to clicked, which setChecked does not emit, so writeControls can fill
    // the boxes without running them.
    connect(range_, &QCheckBox::clicked, this, &QxJointDetailDlg::onRangeClicked);
    connect(bone_, &QCheckBox::clicked, this, &QxJointDetailDlg::onBoneClicked);
    layOutBesideOkCancel(this, fields);
    writeControls();
}

// Copies the form into the controls and then sets their enabled state. The loop runs over 1, 2 or
// 6 entries depending on the kind, and the form's arrays must hold at least as many.
void QxJointDetailDlg::writeControls() {
    if (orient_ != nullptr) {
        orient_->setChecked(form_.orientAlongPath);
        return;
    }
    range_->setChecked(form_.rangeEnabled);
    bone_->setChecked(form_.bone);
    for (std::size_t i = 0; i < lower_.size(); ++i) {
        showValue(*lower_[i], form_.lower[i]);
        showValue(*upper_[i], form_.upper[i]);
    }
    showValue(*originWeight_, form_.originWeight);
    showValue(*tipWeight_, form_.tipWeight);
    updateEnabling();
}

// The reverse of writeControls. Range and weight texts are parsed even while their edits are
// disabled, so the form also takes the numbers of a range that is switched off.
void QxJointDetailDlg::readControls() {
    if (orient_ != nullptr) {
        form_.orientAlongPath = orient_->isChecked();
        return;
    }
    form_.rangeEnabled = range_->isChecked();
    form_.bone = bone_->isChecked();
    for (std::size_t i = 0; i < lower_.size(); ++i) {
        form_.lower[i] = readValue(*lower_[i]);
        form_.upper[i] = readValue(*upper_[i]);
    }
    form_.originWeight = readValue(*originWeight_);
    form_.tipWeight = readValue(*tipWeight_);
}

// Works from the form and not from the check boxes, so a handler has to bring the form up to date
// before calling it.
void QxJointDetailDlg::updateEnabling() {
    if (orient_ != nullptr)
        return;
    const bool range = form_.rangeEnabled;
    for (std::size_t i = 0; i < lower_.size(); ++i) {
        lower_[i]->setEnabled(range);
        upper_[i]->setEnabled(range);
    }
    // For kind 5 the captions and group boxes go grey with the range too, and the weights depend
    // on the bone state alone, without asking weightsEnabled.
    if (form_.kindIndex == 5) {
        for (QWidget* w : rangeWidgets_)
            w->setEnabled(range);
        weights_->setEnabled(form_.bone);
        originWeight_->setEnabled(form_.bone);
        tipWeight_->setEnabled(form_.bone);
        return;
    }
    // The group box and the labels follow "ボーン"; the edits also need the
    // bone state to be free.
    weights_->setEnabled(form_.bone);
    for (QLabel* label : weightLabels_)
        label->setEnabled(form_.bone);
    // An edit disabled here stays disabled even when its group box is enabled, so with "ボーン"
    // ticked the box can be active while the weights are locked.
    originWeight_->setEnabled(form_.weightsEnabled());
    tipWeight_->setEnabled(form_.weightsEnabled());
}

void QxJointDetailDlg::onRangeClicked() {
    // The box has already toggled when clicked arrives, so this read stores the new range state
    // that updateEnabling then uses.
    readControls();
    updateEnabling();
}

// Lets the form decide whether the bone state may change, and puts the check box back if it
// refuses.
void QxJointDetailDlg::onBoneClicked() {
    const bool wanted = bone_->isChecked();
    readControls();
    // readControls has just stored the new state, but clickBone is to start from the old one.
    // Ticking the box gives wanted = true, so bone goes back to false before clickBone(true) is
    // called.
    form_.bone = !wanted;
    const std::u16string refusal = form_.clickBone(wanted);
    if (!refusal.empty()) {
        showDialogMessage(this, QString::fromStdU16String(refusal));
        // After a refusal the box shows the form's state again; setChecked emits no clicked, so
        // this handler is not entered a second time.
        bone_->setChecked(form_.bone);
    }
    updateEnabling();
}

// Stores the controls, then validates the form. A refusal is shown and the dialog stays open with
// the typed values, and finish runs only on a form that passed.
void QxJointDetailDlg::accept() {
    readControls();
    const std::u16string refusal = form_.validate();
    if (!refusal.empty()) {
        showDialogMessage(this, QString::fromStdU16String(refusal));
        return;
    }
    form_.finish();
    QDialog::accept();
}

// ---- add dialog ----------------------------------------------------------------------

QxSelectGroupAddGroupDlg::QxSelectGroupAddGroupDlg(QxAddGroupForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("438"));
    setWindowTitle(QStringLiteral("グループ/関節の追加"));
    auto* fields = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("1098"));
    nameRow->addWidget(makeFieldLabel(this, QStringLiteral("名前：")));
    nameRow->addWidget(name_);
    fields->addLayout(nameRow);
    group_ = new QRadioButton(QStringLiteral("グループ"), this);
    group_->setObjectName(QStringLiteral("1747"));
    joint_ = new QRadioButton(QStringLiteral("関節"), this);
    joint_->setObjectName(QStringLiteral("1777"));
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("1778"));
    // The position in the list is the kindIndex that selects the detail layout, so the order must
    // stay: item 4, "移動経路", opens the dialog with the single path check box.
    for (const char16_t* text :
         {u"移動", u"回転", u"拡大", u"自由回転", u"移動経路", u"自由移動回転"})
        kind_->addItem(QString::fromUtf16(text));
    detail_ = new QPushButton(QStringLiteral("詳細..."), this);
    detail_->setObjectName(QStringLiteral("1791"));
    fields->addWidget(group_);
    auto* jointRow = new QHBoxLayout;
    jointRow->addWidget(joint_);
    jointRow->addWidget(kind_);
    jointRow->addWidget(detail_);
    fields->addLayout(jointRow);
    layOutBesideOkCancel(this, fields);

    name_->setText(QString::fromStdU16String(form_.settings.name));
    (form_.settings.groupOrJoint == 0 ? group_ : joint_)->setChecked(true);
    // The initial values are set before the signals are connected. Besides, activated is emitted
    // only when the user picks an item, not by setCurrentIndex.
    kind_->setCurrentIndex(form_.settings.kindIndex);
    updateEnabling();

    // Both radio buttons share this handler. They have the same parent, so Qt unchecks one when
    // the other is checked, and readControls needs to look at joint_ alone.
    const auto radio = [this] {
        readControls();
        updateEnabling();
    };
    connect(group_, &QRadioButton::clicked, this, radio);
    connect(joint_, &QRadioButton::clicked, this, radio);
    // Runs also when the user picks the current item again, as activated does not need a change of
    // index.
    connect(kind_, &QComboBox::activated, this, [this](int index) {
        form_.chooseKind(index);
        detail_->setEnabled(true);
    });
    connect(detail_, &QPushButton::clicked, this, &QxSelectGroupAddGroupDlg::onDetail);
}

void QxSelectGroupAddGroupDlg::readControls() {
    form_.settings.name = name_->text().toStdU16String();
    form_.settings.groupOrJoint = joint_->isChecked() ? 1 : 0;
    form_.settings.kindIndex = kind_->currentIndex();
}

// Asks the form, so readControls has to store the radio choice first.
void QxSelectGroupAddGroupDlg::updateEnabling() {
    kind_->setEnabled(form_.kindChoiceEnabled());
    detail_->setEnabled(form_.kindChoiceEnabled());
}

// The controls are read first, so that prepareDetail starts from the kind now chosen. The detail
// dialog edits a separate object, and Cancel there drops it without touching form_.
void QxSelectGroupAddGroupDlg::onDetail() {
    readControls();
    QxJointDetailForm detail = form_.prepareDetail();
    QxJointDetailDlg dialog(detail, this);
    if (dialog.exec() == QDialog::Accepted)
        form_.acceptDetail(detail);
}

void QxSelectGroupAddGroupDlg::accept() {
    readControls();
    QDialog::accept();
}

// ---- properties dialog ---------------------------------------------------------------

QxGroupPropertyDlg::QxGroupPropertyDlg(QxGroupPropertyValues& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    setObjectName(QStringLiteral("393"));
    setWindowTitle(QStringLiteral("グループ/関節の属性"));
    auto* grid = new QGridLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("1098"));
    auto* kind = new QLineEdit(this);
    kind->setObjectName(QStringLiteral("1919"));
    kind->setReadOnly(true);
    auto* detail = new QPushButton(QStringLiteral("詳細..."), this);
    detail->setObjectName(QStringLiteral("1791"));
    lock_ = makeCheck(this, QStringLiteral("選択ロック"), 1696);
    fusion_ = new QComboBox(this);
    fusion_->setObjectName(QStringLiteral("1890"));
    for (const char16_t* text : {u"制限なし", u"子孫と融合", u"先祖/子孫と融合"})
        fusion_->addItem(QString::fromUtf16(text));
    auto* counts = new QPlainTextEdit(this);
    counts->setObjectName(QStringLiteral("1086"));
    counts->setReadOnly(true);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("名前：")), 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("種類：")), 1, 0);
    grid->addWidget(kind, 1, 1);
    grid->addWidget(detail, 1, 2);
    grid->addWidget(lock_, 2, 1);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("メタボールの融合：")), 3, 0);
    grid->addWidget(fusion_, 3, 1);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("その他：")), 4, 0);
    grid->addWidget(counts, 4, 1, 1, 2);
    layOutBesideOkCancel(this, grid);

    name_->setText(QString::fromStdU16String(values_.name));
    // The kind and the counts are display only, which is why their widgets are locals and
    // readControls skips them.
    kind->setText(QString::fromStdU16String(groupKindText(values_)));
    lock_->setChecked(values_.selectionLock);
    // A stored value outside 0 to 2 selects the first item. With 3, for example, index 0 is shown,
    // and the next readControls writes 0 back.
    fusion_->setCurrentIndex(
        values_.metaballFusion >= 0 && values_.metaballFusion < 3 ? values_.metaballFusion : 0);
    // The counts text's lines end in CR LF.
    QString text = QString::fromStdU16String(values_.countsText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    counts->setPlainText(text);
    // Only a joint has details, so for a plain group the button that leads to onDetail is
    // disabled.
    detail->setEnabled(values_.isJoint);
    connect(detail, &QPushButton::clicked, this, &QxGroupPropertyDlg::onDetail);
}

void QxGroupPropertyDlg::readControls() {
    values_.name = name_->text().toStdU16String();
    values_.selectionLock = lock_->isChecked();
    values_.metaballFusion = fusion_->currentIndex();
}

// Stores the current name, lock and fusion before the detail form is made from values_. An
// accepted detail form goes into values_ at once, before this dialog itself is confirmed.
void QxGroupPropertyDlg::onDetail() {
    readControls();
    QxJointDetailForm detail = makePropertyDetailForm(values_);
    QxJointDetailDlg dialog(detail, this);
    if (dialog.exec() == QDialog::Accepted)
        acceptPropertyDetailForm(values_, detail);
}

// The check runs on values_ after the controls have been copied there. A refusal leaves the dialog
// open, with the rejected input both on screen and in values_.
void QxGroupPropertyDlg::accept() {
    readControls();
    const std::u16string refusal = checkGroupPropertyValues(values_);
    if (!refusal.empty()) {
        showDialogMessage(this, QString::fromStdU16String(refusal));
        return;
    }
    QDialog::accept();
}

// ---- runners ------------------------------------------------------------------------

namespace {

// Opens the add dialog modally for callers that know only the QxFormDialog interface.
class QxAddGroupDialogRunner : public QxFormDialog<QxAddGroupForm> {
public:
    explicit QxAddGroupDialogRunner(QWidget* parent) : parent_(parent) {}
    bool run(QxAddGroupForm& form) override {
        QxSelectGroupAddGroupDlg dialog(form, parent_ != nullptr ? parent_.data()
                                                                 : QApplication::activeWindow());
        // The form is edited in place and Cancel does not undo what the radio buttons or the
        // detail dialog already stored, so a caller has to go by this result.
        return dialog.exec() == QDialog::Accepted;
    }

private:
    // Becomes null when the parent widget is destroyed; run then falls back to the active window,
    // and to no parent if there is none.
    QPointer<QWidget> parent_;
};

class QxGroupPropertyDialogRunner : public QxGroupPropertyDialog {
public:
    explicit QxGroupPropertyDialogRunner(QWidget* parent) : parent_(parent) {}
    bool run(QxGroupPropertyValues& values) override {
        // Edits the caller's values directly, with the same choice of parent as in the add runner.
        QxGroupPropertyDlg dialog(values, parent_ != nullptr ? parent_.data()
                                                             : QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QPointer<QWidget> parent_;
};

// Owns the installed runner, which is null until installGroupJointDialogs sets it. A reference is
// returned so that install and remove can replace or clear the pointer.
std::unique_ptr<QxAddGroupDialogRunner>& addRunner() {
    static std::unique_ptr<QxAddGroupDialogRunner> runner;
    return runner;
}

std::unique_ptr<QxGroupPropertyDialogRunner>& propertyRunner() {
    static std::unique_ptr<QxGroupPropertyDialogRunner> runner;
    return runner;
}

} // namespace

// Creates both runners before registering them. The registration takes plain pointers while
// ownership stays in addRunner and propertyRunner, so a runner has to live for as long as it is
// registered.
void installGroupJointDialogs(QWidget* dialogParent) {
    addRunner() = std::make_unique<QxAddGroupDialogRunner>(dialogParent);
    propertyRunner() = std::make_unique<QxGroupPropertyDialogRunner>(dialogParent);
    installFormDialog<QxAddGroupForm>(addRunner().get());
    setGroupPropertyDialog(propertyRunner().get());
}

// Withdraws a runner only if it is still the registered one, so a dialog that other code installed
// later stays in place.
void removeGroupJointDialogs() {
    if (installedFormDialog<QxAddGroupForm>() == addRunner().get())
        installFormDialog<QxAddGroupForm>(nullptr);
    if (getGroupPropertyDialog() == propertyRunner().get())
        setGroupPropertyDialog(nullptr);
    // Destroyed last, after the registrations are cleared, or these would point to deleted
    // objects.
    addRunner().reset();
    propertyRunner().reset();
}
