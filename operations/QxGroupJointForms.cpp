/*
 * Keeps the values and rules behind the add-group and joint-detail dialogs. Joint settings hold
 * angles in radians, while the detail form works in degrees; load and store convert between the
 * two. The add form starts from the choices last confirmed, hands a detail form out through
 * prepareDetail and takes it back through acceptDetail. Its confirm saves the choices for the next
 * add form.
 */
#include "operations/QxGroupJointForms.h"

#include <utility>

namespace {

constexpr float piF = 3.1415927f;
constexpr double toDegrees = 57.29577951308230155;
constexpr double toRadians = 0.0174532925199433;

// Limits and the range switch are not kept here: a new add form starts with default limits and the
// range off.
struct RememberedAddSettings {
    float originWeight = 0.0f;
    float tipWeight = 0.0f;
    int groupOrJoint = 0;
    int kindIndex = 0;
    bool bone = false;
    bool orientAlongPath = true;
};

// One copy shared by all add forms, created on first use and kept until the program ends.
RememberedAddSettings& remembered() {
    static RememberedAddSettings values;
    return values;
}

void setPair(QxJointSettings& s, int i, float lower, float upper) {
    s.lower[static_cast<std::size_t>(i)] = lower;
    s.upper[static_cast<std::size_t>(i)] = upper;
}

std::u16string rangeMessage(const char16_t* low, const char16_t* high) {
    return std::u16string(low) + u" から " + high + u" までの数値を入力してください。";
}

bool outside(double v, double low, double high) {
    return v < low || v > high;
}

} // namespace

// Limits are in stored units, so radians for angles. Kinds 0 to 4 write pairs 0 and 1 and leave
// pairs 2 to 5 as they were; an unknown kind changes nothing.
void setDefaultJointLimits(QxJointSettings& s, int kindIndex, bool atConstruction) {
    switch (kindIndex) {
    case 0:
        // Only this kind depends on atConstruction: a new form starts with 0 to 1, while choosing
        // the kind gives 0 to 10.
        setPair(s, 0, 0.0f, atConstruction ? 1.0f : 10.0f);
        setPair(s, 1, 0.0f, 0.0f);
        break;
    case 1:
        setPair(s, 0, -piF, piF);
        setPair(s, 1, 0.0f, 0.0f);
        break;
    case 2:
        setPair(s, 0, 1.0f, 10.0f);
        setPair(s, 1, 0.0f, 0.0f);
        break;
    case 3:
        setPair(s, 0, 0.0f, piF);
        setPair(s, 1, -piF, piF);
        break;
    case 4:
        setPair(s, 0, 0.0f, 1.0f);
        setPair(s, 1, 0.0f, 0.0f);
        break;
    case 5:
        for (int i = 0; i < 3; ++i)
            setPair(s, i, -100000.0f, 100000.0f);
        for (int i = 3; i < 6; ++i)
            setPair(s, i, -piF, piF);
        break;
    default:
        break;
    }
}

// ---- detail form -------------------------------------------------------------

int QxJointDetailForm::dialogIdOf(int kindIndex) {
    static constexpr int ids[] = {445, 444, 446, 447, 472, 702};
    return kindIndex >= 0 && kindIndex < 6 ? ids[kindIndex] : 0;
}

const char16_t* QxJointDetailForm::captionOf(int kindIndex) {
    static constexpr const char16_t* captions[] = {
        u"移動関節の詳細",     u"回転関節の詳細",     u"拡大関節の詳細",
        u"自由回転関節の詳細", u"移動経路関節の詳細", u"自由移動回転関節の詳細"};
    return kindIndex >= 0 && kindIndex < 6 ? captions[kindIndex] : u"";
}

// Kind 4 has no editable pairs, so it falls to 0 and the loops over pairs skip it.
int QxJointDetailForm::pairCount() const {
    switch (kindIndex) {
    case 0:
    case 1:
    case 2:
        return 1;
    case 3:
        return 2;
    case 5:
        return 6;
    default:
        return 0;
    }
}

// For kind 5, pairs 0 to 2 are plain numbers and pairs 3 to 5 are angles; only angles are
// converted.
bool QxJointDetailForm::isAnglePair(int i) const {
    return kindIndex == 1 || kindIndex == 3 || (kindIndex == 5 && i >= 3);
}

// An empty result means the click was accepted. When the lock refuses it, bone keeps its value and
// the message is returned; kind 5 ignores the lock.
std::u16string QxJointDetailForm::clickBone(bool wanted) {
    if (boneLocked && kindIndex != 5)
        return lockMessage;
    bone = wanted;
    return {};
}

// Returns the message of the first failed check, or an empty string. Bounds are inclusive and
// limits are tested in degrees. The order within a pair is not tested: 90 to -90 passes for kind
// 1, and finish swaps it to -90 to 90.
std::u16string QxJointDetailForm::validate() const {
    const bool weightsOutside = outside(originWeight, 0.0, 1.0) || outside(tipWeight, 0.0, 1.0);
    switch (kindIndex) {
    case 0:
    case 2:
        if (weightsOutside)
            return rangeMessage(u"0", u"1");
        return {};
    case 1:
        if (outside(lower[0], -180.0, 180.0) || outside(upper[0], -180.0, 180.0))
            return rangeMessage(u"-180", u"180");
        return {};
    case 3:
        if (outside(lower[0], 0.0, 180.0) || outside(upper[0], 0.0, 180.0))
            return rangeMessage(u"0", u"180");
        if (outside(lower[1], -180.0, 180.0) || outside(upper[1], -180.0, 180.0))
            return rangeMessage(u"-180", u"180");
        if (weightsOutside)
            return rangeMessage(u"0", u"1");
        return {};
    default:
        return {};
    }
}

void QxJointDetailForm::finish() {
    // The pairs of kind 5 stay in the order in which they were entered.
    if (kindIndex == 5)
        return;
    for (int i = 0; i < pairCount(); ++i) {
        auto& lo = lower[static_cast<std::size_t>(i)];
        auto& hi = upper[static_cast<std::size_t>(i)];
        if (lo > hi)
            std::swap(lo, hi);
    }
}

// All six pairs are copied, used by the kind or not. boneLocked is not part of the settings, so
// the caller has to set it.
void QxJointDetailForm::load(const QxJointSettings& s) {
    kindIndex = s.kindIndex;
    rangeEnabled = s.rangeEnabled;
    bone = s.bone;
    orientAlongPath = s.orientAlongPath;
    originWeight = s.originWeight;
    tipWeight = s.tipWeight;
    // The limits are single precision: so are the degrees shown, which
    // makes the float pi 180 and not 180.000005 (outside its own range).
    for (int i = 0; i < 6; ++i) {
        const double scale = isAnglePair(i) ? toDegrees : 1.0;
        lower[static_cast<std::size_t>(i)] =
            static_cast<float>(s.lower[static_cast<std::size_t>(i)] * scale);
        upper[static_cast<std::size_t>(i)] =
            static_cast<float>(s.upper[static_cast<std::size_t>(i)] * scale);
    }
}

// Kind 4 returns early, so the range switch, bone flag and weights in s keep their earlier values.
// For the other kinds, pairs beyond pairCount stay untouched.
void QxJointDetailForm::store(QxJointSettings& s) const {
    if (kindIndex == 4) {
        // The move-path dialog carries the orientation only; its range is
        // always the whole path.
        s.orientAlongPath = orientAlongPath;
        setPair(s, 0, 0.0f, 1.0f);
        setPair(s, 1, 0.0f, 0.0f);
        return;
    }
    s.rangeEnabled = rangeEnabled;
    s.bone = bone;
    s.originWeight = static_cast<float>(originWeight);
    s.tipWeight = static_cast<float>(tipWeight);
    for (int i = 0; i < pairCount(); ++i) {
        // The product is narrowed to float only at the end: 180 degrees becomes 3.1415927, the
        // same value as piF, so an unedited default limit survives load and store.
        const double scale = isAnglePair(i) ? toRadians : 1.0;
        s.lower[static_cast<std::size_t>(i)] =
            static_cast<float>(lower[static_cast<std::size_t>(i)] * scale);
        s.upper[static_cast<std::size_t>(i)] =
            static_cast<float>(upper[static_cast<std::size_t>(i)] * scale);
    }
}

// ---- add form ----------------------------------------------------------------

QxAddGroupForm::QxAddGroupForm() {
    const RememberedAddSettings& r = remembered();
    settings.originWeight = r.originWeight;
    settings.tipWeight = r.tipWeight;
    settings.groupOrJoint = r.groupOrJoint;
    settings.kindIndex = r.kindIndex;
    settings.bone = r.bone;
    settings.orientAlongPath = r.orientAlongPath;
    settings.rangeEnabled = false;
    // The remembered flag can come from another kind, because chooseKind changes the kind without
    // clearing bone.
    if (settings.kindIndex == 4)
        settings.bone = false;
    setDefaultJointLimits(settings, settings.kindIndex, true);
}

// An index outside 0 to 5 is ignored. A valid one replaces the limits, even if it is the kind
// already chosen, but keeps the weights, bone flag and range switch.
void QxAddGroupForm::chooseKind(int kindIndex) {
    if (kindIndex < 0 || kindIndex > 5)
        return;
    settings.kindIndex = kindIndex;
    setDefaultJointLimits(settings, kindIndex, false);
}

QxJointDetailForm QxAddGroupForm::prepareDetail() {
    // With the range off, earlier limits are discarded and the dialog opens on the defaults; for
    // kind 0 this also turns the constructor's 0 to 1 into 0 to 10. With the range on, the stored
    // limits are shown.
    if (!settings.rangeEnabled && settings.kindIndex != 4)
        setDefaultJointLimits(settings, settings.kindIndex, false);
    QxJointDetailForm detail;
    detail.load(settings);
    // The new node has no member figures: its bone state is free.
    detail.boneLocked = false;
    return detail;
}

// Takes the form's values as they stand; neither validate nor finish is called here, so run them
// beforehand.
void QxAddGroupForm::acceptDetail(const QxJointDetailForm& detail) {
    detail.store(settings);
}

// Until this is called, the shared choices stay as they were, so an abandoned form leaves no trace
// in the next one.
void QxAddGroupForm::confirm() const {
    RememberedAddSettings& r = remembered();
    r.originWeight = settings.originWeight;
    r.tipWeight = settings.tipWeight;
    r.groupOrJoint = settings.groupOrJoint;
    r.kindIndex = settings.kindIndex;
    r.bone = settings.bone;
    r.orientAlongPath = settings.orientAlongPath;
}

// Puts back the initial values: zero weights, first entries, no bone, orientation along the path
// on.
void QxAddGroupForm::resetRemembered() {
    remembered() = RememberedAddSettings{};
}
