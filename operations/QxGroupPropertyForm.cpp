/*
 * Carries a node's property values into the joint detail form and back, with QxJointSettings as
 * the step between, where angles are still radians. Both directions start from settingsOf, and
 * acceptance writes back just the fields the detail dialog can change.
 */
#include "operations/QxGroupPropertyForm.h"

#include <algorithm>

namespace {

QxJointSettings settingsOf(const QxGroupPropertyValues& v) {
    QxJointSettings s;
    s.name = v.name;
    s.groupOrJoint = v.isJoint ? 1 : 0;
    s.kindIndex = v.isJoint ? v.kind - 1 : 0;
    s.rangeEnabled = v.limitsEnabled == 1;
    s.bone = v.isBone;
    s.orientAlongPath = v.orientAlongPath;
    s.originWeight = v.originWeight;
    s.tipWeight = v.tipWeight;
    // Copies no more pairs than both vectors and the six slots hold; slots beyond that stay 0.
    const std::size_t n =
        std::min<std::size_t>(6, std::min(v.lowerLimits.size(), v.upperLimits.size()));
    for (std::size_t i = 0; i < n; ++i) {
        s.lower[i] = static_cast<float>(v.lowerLimits[i]);
        s.upper[i] = static_cast<float>(v.upperLimits[i]);
    }
    return s;
}

} // namespace

std::u16string groupKindText(const QxGroupPropertyValues& values) {
    static constexpr const char16_t* names[] = {
        u"グループ",     u"移動関節",     u"回転関節",        u"拡大関節",
        u"自由回転関節", u"移動経路関節", u"自由移動回転関節"};
    // Kinds 1 to 6 index the table directly, so 2 gives 回転関節. Everything else reads as a plain
    // group.
    if (!values.isJoint || values.kind < 1 || values.kind > 6)
        return names[0];
    return names[values.kind];
}

QxJointDetailForm makePropertyDetailForm(QxGroupPropertyValues& values) {
    QxJointSettings s = settingsOf(values);
    // With its range off, kind index 5 starts from the reset limits. They are written into
    // `values` too, so both agree even if the dialog is then cancelled.
    if (s.kindIndex == 5 && !s.rangeEnabled) {
        setDefaultJointLimits(s, 5, false);
        const std::size_t n = std::min<std::size_t>(6, values.lowerLimits.size());
        for (std::size_t i = 0; i < n; ++i) {
            values.lowerLimits[i] = s.lower[i];
            values.upperLimits[i] = s.upper[i];
        }
    }
    QxJointDetailForm detail;
    detail.load(s);
    detail.boneLocked = values.boneLocked;
    detail.lockMessage = values.boneLockMessage;
    return detail;
}

void acceptPropertyDetailForm(QxGroupPropertyValues& values, const QxJointDetailForm& detail) {
    // Starts from the current values so that whatever store leaves alone keeps its content. The
    // name and kind are not written back.
    QxJointSettings s = settingsOf(values);
    detail.store(s);
    values.limitsEnabled = s.rangeEnabled ? 1 : 0;
    values.isBone = s.bone;
    values.orientAlongPath = s.orientAlongPath;
    values.originWeight = s.originWeight;
    values.tipWeight = s.tipWeight;
    const std::size_t n =
        std::min<std::size_t>(6, std::min(values.lowerLimits.size(), values.upperLimits.size()));
    for (std::size_t i = 0; i < n; ++i) {
        values.lowerLimits[i] = s.lower[i];
        values.upperLimits[i] = s.upper[i];
    }
}

std::u16string checkGroupPropertyValues(const QxGroupPropertyValues& values) {
    if (values.name.empty())
        return u"グループ/関節の名前を入力して下さい。";
    return {};
}
