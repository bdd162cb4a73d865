/*
 * Edits the attributes of the selected arcs on working copies and writes them back on OK. The
 * constructor narrows the values to float, turns each "set" flag into its opposite "mixed" flag
 * and binds a field to each pair. While the dialog is open, fieldLeft adjusts start direction,
 * normal and radius to one another through the arc rules. checkOnOk then copies everything into
 * values_ and inverts the flags again.
 */
#include "app/dialogs/QxArcPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Gives the axis, 0 to 2, of a field found by pointer, or -1 when the field is not in the array;
// fieldLeft uses the -1 to move on to its next case.
int indexOf(QLineEdit* const (&edits)[3], const QLineEdit* edit) {
    const auto it = std::find(std::begin(edits), std::end(edits), edit);
    return it == std::end(edits) ? -1 : static_cast<int>(it - std::begin(edits));
}

} // namespace

QxArcPropertyDlg::QxArcPropertyDlg(QxArcAttributeValues& values, QxMaterialByColor* materials,
                                   QxDocumentServices* document, QxMaterialChooser* chooser,
                                   QWidget* parent)
    : QxFigurePropertyDlg(QStringLiteral("円弧の属性"), materials, document, chooser, parent),
      values_(values), angle_(static_cast<float>(values.angle)), angleMixed_(!values.angleSet),
      renderRadius_(static_cast<float>(values.renderRadius)),
      renderRadiusMixed_(!values.renderRadiusSet) {
    for (int k = 0; k < 3; ++k) {
        centre_[k] = static_cast<float>(values.centre[k]);
        // An attribute without a common value arrives as not set and is treated as mixed from here
        // on.
        centreMixed_[k] = !values.centreSet[k];
        geometry_.startDirection[k] = static_cast<float>(values.startDirection[k]);
        geometry_.startMixed[k] = !values.startDirectionSet[k];
        geometry_.normal[k] = static_cast<float>(values.normal[k]);
        geometry_.normalMixed[k] = !values.normalSet[k];
    }
    geometry_.radius = static_cast<float>(values.radius);
    geometry_.radiusMixed = !values.radiusSet;

    QVBoxLayout* layout = beginLayout(values.colour, values.material, !values.materialSet);

    static const int centreIds[3] = {1234, 1235, 1236};
    static const int startIds[3] = {1035, 1038, 1039};
    static const int normalIds[3] = {1931, 1932, 1933};
    static const char16_t* const titles[3] = {u"中心", u"開始方向", u"法線"};
    auto* groups = new QHBoxLayout;
    for (int group = 0; group < 3; ++group) {
        // The label ids advance by three per group: 1670 for the centre, 1673 for the start
        // direction and 1676 for the normal.
        groups->addWidget(makeAxisGroup(
            QString::fromUtf16(titles[group]), 1670 + 3 * group, [&](QWidget* box, int k) {
                Qx3DViewInputEdit* edit = nullptr;
                if (group == 0) {
                    edit = bindReal(box, centreIds[k], centre_[k], centreMixed_[k]);
                    // The lock covers the centre alone; the start direction and normal fields stay
                    // enabled.
                    edit->setEnabled(!values.centreLocked);
                } else if (group == 1) {
                    edit = bindReal(box, startIds[k], geometry_.startDirection[k],
                                    geometry_.startMixed[k]);
                    // The start and normal edits are remembered because fieldLeft must recognise
                    // them; the centre fields take part in no rule and are not kept.
                    startEdits_[k] = edit;
                } else {
                    edit = bindReal(box, normalIds[k], geometry_.normal[k],
                                    geometry_.normalMixed[k]);
                    normalEdits_[k] = edit;
                }
                return edit;
            }));
    }
    layout->addLayout(groups);

    auto* values2 = new QGridLayout;
    // The radius and the render radius use the non-negative input kind, whereas the angle is bound
    // without it.
    radiusEdit_ = bindReal(this, 1143, geometry_.radius, geometry_.radiusMixed,
                           QxInputEdit::NonNegativeReal);
    values2->addWidget(new QLabel(QStringLiteral("半径："), this), 0, 0);
    values2->addWidget(radiusEdit_, 0, 1);
    values2->addWidget(new QLabel(QStringLiteral("角度："), this), 1, 0);
    values2->addWidget(bindReal(this, 1010, angle_, angleMixed_), 1, 1);
    values2->addWidget(new QLabel(QStringLiteral("レンダリング時の半径："), this), 2, 0);
    values2->addWidget(
        bindReal(this, 1669, renderRadius_, renderRadiusMixed_, QxInputEdit::NonNegativeReal), 2,
        1);
    layout->addLayout(values2);
    endLayout(layout, nullptr);
}

// Finds which of the linked attributes the left field belongs to and runs that attribute's rule.
// Leaving the Y field of the normal, for example, gives axis 1 in the first case. The centre,
// angle and render radius fields match no case, so leaving them changes nothing here.
void QxArcPropertyDlg::fieldLeft(QLineEdit* edit) {
    if (const int axis = indexOf(normalEdits_, edit); axis >= 0) {
        // The rule is tested before readFields, so it judges geometry_ as it stood before this
        // read, and the fields are read only if it applies. A failed read ends the step before the
        // geometry is adjusted.
        if (!arcNormalRuleApplies(geometry_, axis) || !readFields())
            return;
        // The fields are rewritten only when the rule function returns true; otherwise the user's
        // text is left as typed.
        if (applyArcNormalLeft(geometry_))
            writeFields();
    } else if (edit == radiusEdit_) {
        if (!arcRadiusRuleApplies(geometry_) || !readFields())
            return;
        if (applyArcRadiusLeft(geometry_))
            writeFields();
    } else if (const int start = indexOf(startEdits_, edit); start >= 0) {
        if (!arcStartRuleApplies(geometry_, start) || !readFields())
            return;
        if (applyArcStartLeft(geometry_))
            writeFields();
    }
}

// Hands the working copies back to values_ and always returns true, so nothing is refused at this
// point. Attributes that are still mixed go back as not set.
bool QxArcPropertyDlg::checkOnOk() {
    // A negative render radius is raised to zero before it is copied, so -2.5 reaches values_ as
    // 0.
    if (renderRadius_ < 0.0f)
        renderRadius_ = 0.0f;
    for (int k = 0; k < 3; ++k) {
        values_.centre[k] = centre_[k];
        values_.centreSet[k] = !centreMixed_[k];
        values_.startDirection[k] = geometry_.startDirection[k];
        values_.startDirectionSet[k] = !geometry_.startMixed[k];
        values_.normal[k] = geometry_.normal[k];
        values_.normalSet[k] = !geometry_.normalMixed[k];
    }
    values_.radius = geometry_.radius;
    values_.radiusSet = !geometry_.radiusMixed;
    values_.angle = angle_;
    values_.angleSet = !angleMixed_;
    values_.renderRadius = renderRadius_;
    values_.renderRadiusSet = !renderRadiusMixed_;
    // A chosen colour already made its material.
    values_.colour = color;
    values_.colourChosen = false;
    values_.material = material;
    // beginLayout was given the opposite of materialSet as its mixed flag, so the flag is inverted
    // here as well.
    values_.materialSet = !colorMixed;
    return true;
}
