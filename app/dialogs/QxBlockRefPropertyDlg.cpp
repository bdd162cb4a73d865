/*
 * Edits the attributes shared by several part figures, where each attribute may be mixed, meaning
 * that the figures differ in it. The constructor copies the values into members and turns each
 * "set" flag into its opposite, a "mixed" flag; the controls work on these copies. On OK,
 * checkOnOk turns the flags round again and writes everything back to the caller's values, so a
 * cancelled dialog leaves them as they were. The values and the list of parts are held by
 * reference and must outlive the dialog.
 */
#include "app/dialogs/QxBlockRefPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartExpansionRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

QxBlockRefPropertyDlg::QxBlockRefPropertyDlg(QxPartFigureAttributeValues& values,
                                             const std::vector<QxPart*>& documentParts,
                                             QWidget* parent)
    : QxFigurePropertyDlg(QStringLiteral("パーツ図形の属性"), nullptr, nullptr, nullptr, parent),
      values_(values), parts_(documentParts), partMixed_(!values.partSet),
      boxOnly_(values.boxOnly), boxOnlyMixed_(!values.boxOnlySet) {
    // The members are floats, so the caller's values are narrowed here and come back in float
    // precision on OK.
    for (int k = 0; k < 3; ++k) {
        origin_[k] = static_cast<float>(values.origin[k]);
        angles_[k] = static_cast<float>(values.angles[k]);
        expansion_[k] = static_cast<float>(values.expansion[k]);
        originMixed_[k] = !values.originSet[k];
        anglesMixed_[k] = !values.anglesSet[k];
        expansionMixed_[k] = !values.expansionSet[k];
    }
    auto* layout = new QVBoxLayout(this);

    auto* partRow = new QHBoxLayout;
    partRow->addWidget(new QLabel(QStringLiteral("参照パーツ："), this));
    partCombo_ = new QComboBox(this);
    partCombo_->setObjectName(QStringLiteral("1928"));
    for (const QxPart* part : parts_)
        partCombo_->addItem(QString::fromStdU16String(part ? part->name : std::u16string()));
    // Filling a combo box selects its first entry. Clearing that keeps a mixed reference from
    // looking like a choice of the first part.
    partCombo_->setCurrentIndex(-1);
    if (!partMixed_) {
        const auto it = std::find(parts_.begin(), parts_.end(), values.part);
        // A part that is not in the list leaves the combo without a selection; checkOnOk then
        // keeps the reference as it is.
        if (it != parts_.end())
            partCombo_->setCurrentIndex(static_cast<int>(it - parts_.begin()));
    }
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling
    // the combo does not end the mixed state. Choosing the entry already shown counts too.
    connect(partCombo_, &QComboBox::activated, this, [this] { partMixed_ = false; });
    partRow->addWidget(partCombo_, 1);
    layout->addLayout(partRow);
    layout->addWidget(bindCheck(this, 1922, QStringLiteral("パーツ図形を囲む直方体のみ描画"),
                                boxOnly_, boxOnlyMixed_));

    static const int ids[3][3] = {{1170, 1171, 1172}, {1181, 1183, 1184}, {1370, 1371, 1373}};
    static const char16_t* const titles[3] = {u"基準位置", u"傾き（回転角度）",
                                              u"拡大 / 縮小（倍）"};
    static const char16_t* const labels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    // These tables point at the member arrays themselves, so one loop can bind all nine fields.
    // Row g must mean the same group here as in ids and titles.
    float* groupValues[3] = {origin_, angles_, expansion_};
    bool* groupMixed[3] = {originMixed_, anglesMixed_, expansionMixed_};
    auto* groups = new QHBoxLayout;
    for (int g = 0; g < 3; ++g) {
        auto* box = new QGroupBox(QString::fromUtf16(titles[g]), this);
        auto* grid = new QGridLayout(box);
        for (int k = 0; k < 3; ++k) {
            auto* label = new QLabel(QString::fromUtf16(labels[k]), box);
            // The labels are numbered group by group: the Y label of the third group has g = 2 and
            // k = 1, which gives 1670 + 6 + 1 = 1677.
            label->setObjectName(QString::number(1670 + 3 * g + k));
            Qx3DViewInputEdit* edit = bindReal(box, ids[g][k], groupValues[g][k], groupMixed[g][k]);
            // Locked placement disables the nine number fields; the part and the box-only flag can
            // still be changed.
            edit->setEnabled(!values.placementLocked);
            grid->addWidget(label, k, 0);
            grid->addWidget(edit, k, 1);
        }
        groups->addWidget(box);
    }
    layout->addLayout(groups);
    layout->addLayout(makeButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    colorAxisLabels(this);
    writeFields();
}

bool QxBlockRefPropertyDlg::checkOnOk() {
    // While the reference is mixed, or nothing is selected, the part in the values is left alone.
    if (!partMixed_) {
        const int index = partCombo_->currentIndex();
        if (index >= 0 && index < static_cast<int>(parts_.size()))
            values_.part = parts_[static_cast<std::size_t>(index)];
    }
    // A null part never counts as set, even after the user has chosen an entry.
    values_.partSet = !partMixed_ && values_.part != nullptr;
    values_.boxOnly = boxOnly_;
    values_.boxOnlySet = !boxOnlyMixed_;
    for (int k = 0; k < 3; ++k) {
        // The expansion passes through its limit before it is stored, and the member takes the
        // limited factor as well.
        expansion_[k] = static_cast<float>(limitPartExpansion(expansion_[k]));
        values_.origin[k] = origin_[k];
        values_.angles[k] = angles_[k];
        values_.expansion[k] = expansion_[k];
        // The numbers above are written even for mixed fields; these flags tell the caller which
        // of them count.
        values_.originSet[k] = !originMixed_[k];
        values_.anglesSet[k] = !anglesMixed_[k];
        values_.expansionSet[k] = !expansionMixed_[k];
    }
    return true;
}

bool QxBlockRefPropertyDialogRunner::run(QxPartFigureAttributeValues& values,
                                         const std::vector<QxPart*>& documentParts) {
    QxBlockRefPropertyDlg dialog(values, documentParts, parent_);
    return dialog.exec() == QDialog::Accepted;
}
