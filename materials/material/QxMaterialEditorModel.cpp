/*
 * Keeps an editable copy of one document material and carries changes between the two.
 * onMaterialChanged fills the copy from the material; the setters change the copy, and
 * applyToMaterial writes it back as one undo entry if anything differs. Adding, erasing or
 * committing an effect takes another path, changing the material directly inside its own undo
 * bracket. Previews and saved files are built from the copy, so they include values not yet
 * applied. A document must be set before a material is chosen, because setDocument drops the
 * current material.
 */
#include "materials/material/QxMaterialEditorModel.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "materials/material/QxMaterialFile.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace {

// One flag shared by all editor models, so the last choice outlives the model that set it.
std::atomic<bool> materialEditorRightPart{true};

// Drops the fraction, so 99.9 gives 99. Both limits are tested before the cast, because converting
// a double outside int's range is undefined.
int materialEditorClampPosition(double position) {
    if (!(position > 0.0)) return 0; // NaN and negatives
    if (position >= 100.0) return 100;
    return static_cast<int>(position);
}

void materialEditorLinkScope(QxMaterial& m, bool separate) {
    m.setSeparateAmbient(separate);
    if (!separate) m.linkAmbientDiffuse(false);
}

} // namespace

// The slider covers an index of 1 to 5 and an emission power of 0 to 2; values beyond rest at an
// end. An index of 1.5 gives 12.5 and so position 12, which reads back as 1.48: going through the
// slider can change a value.
int materialScalarToSlider(QxMaterialScalar scalar, double value) {
    switch (scalar) {
    case QxMaterialScalar::shininess: return materialEditorClampPosition(value);
    case QxMaterialScalar::transparency:
    case QxMaterialScalar::reflectance:
    case QxMaterialScalar::roughness: return materialEditorClampPosition(value * 100.0);
    case QxMaterialScalar::refractiveIndex: return materialEditorClampPosition((value - 1.0) * 25.0);
    case QxMaterialScalar::emissionPower: return materialEditorClampPosition(value * 50.0);
    }
    return 0;
}

// The position is clamped first, so the result stays within the slider's range whatever comes in.
// Position 50 gives an index of 3, an emission power of 1 and a roughness of 0.5.
double materialScalarFromSlider(QxMaterialScalar scalar, int position) {
    const double p = std::clamp(position, 0, 100);
    switch (scalar) {
    case QxMaterialScalar::shininess: return p;
    case QxMaterialScalar::transparency:
    case QxMaterialScalar::reflectance:
    case QxMaterialScalar::roughness: return p / 100.0;
    case QxMaterialScalar::refractiveIndex: return p / 25.0 + 1.0;
    case QxMaterialScalar::emissionPower: return p / 50.0;
    }
    return 0.0;
}

// Allows more than the slider shows: only transparency and reflectance have an upper limit, so an
// index of 7 is kept although its slider stands at 100.
double clampMaterialScalar(QxMaterialScalar scalar, double value) {
    // NaN has to go first, since std::clamp and std::max would pass it through. For the refractive
    // index it then ends up as 1.
    if (std::isnan(value)) value = 0.0;
    switch (scalar) {
    case QxMaterialScalar::transparency:
    case QxMaterialScalar::reflectance: return std::clamp(value, 0.0, 1.0);
    case QxMaterialScalar::refractiveIndex: return std::max(value, 1.0);
    default: return std::max(value, 0.0);
    }
}

QxMaterialEditorModel::QxMaterialEditorModel() = default;
QxMaterialEditorModel::~QxMaterialEditorModel() = default;

bool QxMaterialEditorModel::lastRightPartShown() { return materialEditorRightPart.load(); }
void QxMaterialEditorModel::setLastRightPartShown(bool shown) { materialEditorRightPart.store(shown); }

void QxMaterialEditorModel::setDocument(CMy3DViewDoc* document) {
    document_ = document;
    // The pointer belongs to the previous document. With it cleared, onMaterialChanged falls back
    // to the first material of the new list.
    material_ = nullptr;
    onMaterialChanged();
}

// Null leaves the current material in place. A material that is not in the document's list is
// replaced by the list's first one.
void QxMaterialEditorModel::editMaterial(QxMaterial* material) {
    if (material == nullptr) return;
    material_ = material;
    onMaterialChanged();
}

// Returns true only when the copy was filled again. A notice about some other material is ignored;
// without an argument the refresh is unconditional. With no document or an empty list the copy
// keeps its last values.
bool QxMaterialEditorModel::onMaterialChanged(const QxMaterial* given) {
    if (given != nullptr && given != material_) return false;
    if (document_ == nullptr) return false;
    const auto& list = document_->getMaterialList();
    // Only addresses are compared, so material_ is not dereferenced until the list has confirmed
    // it. A material that has left the document is detected here.
    if (std::find(list.begin(), list.end(), material_) == list.end()) {
        if (list.empty()) {
            material_ = nullptr;
            return false;
        }
        material_ = list.front();
    }
    const QxMaterial& m = *material_;
    colorRef(QxMaterialColorSlot::ambient) = m.getAmbient();
    colorRef(QxMaterialColorSlot::diffuse) = m.getDiffuse();
    colorRef(QxMaterialColorSlot::specular) = m.getSpecular();
    colorRef(QxMaterialColorSlot::reflection) = m.getReflectionColor();
    colorRef(QxMaterialColorSlot::emission) = m.getEmission();
    ambientSeparate = m.isAmbientSeparate();
    // The copy holds floats. differsFromMaterial narrows the material's values in the same way,
    // otherwise a value such as 0.1 held as a double would look changed without any edit.
    scalars_[int(QxMaterialScalar::emissionPower)] = static_cast<float>(m.getEmissionPower());
    scalars_[int(QxMaterialScalar::shininess)] = m.getShininess();
    scalars_[int(QxMaterialScalar::reflectance)] = static_cast<float>(m.getReflection());
    scalars_[int(QxMaterialScalar::refractiveIndex)] = static_cast<float>(m.getRefraction());
    // The editor shows transparency while the material stores opacity: an opacity of 0.75 becomes
    // 0.25 here and is turned back on applying.
    scalars_[int(QxMaterialScalar::transparency)] = 1.0f - m.getOpacity();
    scalars_[int(QxMaterialScalar::roughness)] = static_cast<float>(m.getRoughness());
    name = m.name;
    castsShadow = m.getShadowing();
    previewRadius_ = std::max(m.getPreviewRadius(), minimumPreviewRadius);
    previewBackground_ = m.getPreviewBackground();
    effects_.clear();
    // Clones keep the editor's effects apart from the material's, so a setup dialog can change one
    // without touching the document.
    for (int i = 0; i < m.getEffectCount(); ++i) effects_.push_back(m.getEffect(i)->clone());
    // Choice 0 is the ambient colour, which has no value of its own while linked to the diffuse
    // one, so the palette moves to diffuse.
    if (!ambientSeparate && colorChoice == 0) colorChoice = 1;
    return true;
}

// Decides whether an apply does anything. The comparisons are exact, and with no material there is
// no difference, which is why applyToMaterial can use material_ after this check.
bool QxMaterialEditorModel::differsFromMaterial() const {
    if (material_ == nullptr) return false;
    const QxMaterial& m = *material_;
    if (m.name != name || m.getAmbient() != colorOf(QxMaterialColorSlot::ambient) ||
        m.getDiffuse() != colorOf(QxMaterialColorSlot::diffuse) ||
        m.getSpecular() != colorOf(QxMaterialColorSlot::specular) ||
        m.getReflectionColor() != colorOf(QxMaterialColorSlot::reflection) ||
        m.getEmission() != colorOf(QxMaterialColorSlot::emission))
        return true;
    if (m.getShininess() != scalars_[int(QxMaterialScalar::shininess)] ||
        m.getOpacity() != 1.0f - scalars_[int(QxMaterialScalar::transparency)] ||
        static_cast<float>(m.getReflection()) != scalars_[int(QxMaterialScalar::reflectance)] ||
        static_cast<float>(m.getRefraction()) != scalars_[int(QxMaterialScalar::refractiveIndex)] ||
        static_cast<float>(m.getEmissionPower()) != scalars_[int(QxMaterialScalar::emissionPower)] ||
        static_cast<float>(m.getRoughness()) != scalars_[int(QxMaterialScalar::roughness)])
        return true;
    if (m.getShadowing() != castsShadow || m.isAmbientSeparate() != ambientSeparate) return true;
    if (m.getPreviewRadius() != previewRadius_ || m.getPreviewBackground() != previewBackground_) return true;
    // The counts must match before the loop, which uses one index for both lists.
    if (m.getEffectCount() != effectCount()) return true;
    for (int i = 0; i < effectCount(); ++i)
        if (!(*m.getEffect(i) == *effects_[static_cast<std::size_t>(i)])) return true;
    return false;
}

// Returns false when nothing differs, so repeating a setting adds no undo entry and does not mark
// the document modified. Otherwise the whole copy is written, including values set earlier without
// applying.
bool QxMaterialEditorModel::applyToMaterial() {
    if (!differsFromMaterial()) return false;
    QxMaterial& m = *material_;
    // Worked out before anything is written. When the effects match, those of the material stay in
    // place and a mere colour change does not rebuild them.
    bool effectsDiffer = m.getEffectCount() != effectCount();
    for (int i = 0; !effectsDiffer && i < effectCount(); ++i)
        effectsDiffer = !(*m.getEffect(i) == *effects_[static_cast<std::size_t>(i)]);
    QxViewManagerServices* views = document_->viewManager();
    {
        QxDrawingLock lock(views);
        auto* record = new QxEditMaterialUndoRecord(document_);
        record->setMaterial(&m);
        // The record goes in ahead of the first write, while the material still has its old
        // values.
        document_->addUndoRecord(record);
        m.name = name;
        materialEditorLinkScope(m, ambientSeparate);
        m.setAmbient(colorOf(QxMaterialColorSlot::ambient));
        m.setDiffuse(colorOf(QxMaterialColorSlot::diffuse));
        m.setSpecular(colorOf(QxMaterialColorSlot::specular));
        m.setReflectionColor(colorOf(QxMaterialColorSlot::reflection));
        m.setEmission(colorOf(QxMaterialColorSlot::emission));
        m.setShininess(scalars_[int(QxMaterialScalar::shininess)]);
        m.setOpacity(1.0f - scalars_[int(QxMaterialScalar::transparency)]);
        m.setReflection(scalars_[int(QxMaterialScalar::reflectance)]);
        m.setRefraction(scalars_[int(QxMaterialScalar::refractiveIndex)]);
        m.setEmissionPower(scalars_[int(QxMaterialScalar::emissionPower)]);
        m.setRoughness(scalars_[int(QxMaterialScalar::roughness)]);
        m.setShadowing(castsShadow);
        m.setPreviewRadius(previewRadius_);
        m.setPreviewBackground(previewBackground_);
        if (effectsDiffer) {
            m.clearEffects();
            // The material gets clones, and the editor keeps its own effects for further editing.
            for (const auto& effect : effects_) m.addEffect(effect->clone());
        }
        bool metaballs = false;
        for (QxModelFigure* figure : document_->getFigureList()) {
            if (figure && figure->isMetaball() && figure->usesMaterial(&m)) {
                // Each metaball figure using this material leaves the meta surface and joins it
                // again, so that the surface takes it up with the new values. The field is
                // invalidated once, after the loop.
                figure->removeFromMetaSurface(document_);
                figure->addToMetaSurface(document_);
                metaballs = true;
            }
        }
        if (metaballs) document_->invalidateMetaballField();
    }
    document_->setModified();
    document_->setMaterialsChanged();
    document_->setMaterialToShow(&m);
    // The drawing lock ended with the block above, so this redraw runs outside it.
    if (views) views->redraw(false);
    return true;
}

void QxMaterialEditorModel::chooseColor(QxMaterialColorSlot slot, std::uint32_t color) {
    colorRef(slot) = color;
    // While linked, ambient and diffuse must stay equal in the copy, so a choice for one is stored
    // in both.
    if (!ambientSeparate) {
        if (slot == QxMaterialColorSlot::ambient) colorRef(QxMaterialColorSlot::diffuse) = color;
        if (slot == QxMaterialColorSlot::diffuse) colorRef(QxMaterialColorSlot::ambient) = color;
    }
    applyToMaterial();
}

// The choice runs 0 ambient, 1 diffuse, 2 specular, 3 emission, and values outside are clamped.
// The reflection colour is not among them and is set through chooseColor.
std::uint32_t QxMaterialEditorModel::chosenColor() const {
    static constexpr QxMaterialColorSlot bySlot[4] = {QxMaterialColorSlot::ambient, QxMaterialColorSlot::diffuse,
                                                     QxMaterialColorSlot::specular, QxMaterialColorSlot::emission};
    return colorOf(bySlot[std::clamp(colorChoice, 0, 3)]);
}

void QxMaterialEditorModel::setPaletteColor(std::uint32_t color, bool dragging) {
    static constexpr QxMaterialColorSlot bySlot[4] = {QxMaterialColorSlot::ambient, QxMaterialColorSlot::diffuse,
                                                     QxMaterialColorSlot::specular, QxMaterialColorSlot::emission};
    const QxMaterialColorSlot slot = bySlot[std::clamp(colorChoice, 0, 3)];
    colorRef(slot) = color;
    // The opposite case needs no line: setAmbientSeparate and onMaterialChanged move the choice
    // from ambient to diffuse when the two are linked.
    if (slot == QxMaterialColorSlot::diffuse && !ambientSeparate) colorRef(QxMaterialColorSlot::ambient) = color;
    // While dragging, only the copy follows the palette. The call that ends the drag applies it,
    // so the whole drag makes one undo entry.
    if (!dragging) applyToMaterial();
}

void QxMaterialEditorModel::setAmbientSeparate(bool separate) {
    ambientSeparate = separate;
    if (!separate) {
        // On linking, the diffuse colour wins and the former ambient colour is overwritten.
        colorRef(QxMaterialColorSlot::ambient) = colorOf(QxMaterialColorSlot::diffuse);
        if (colorChoice == 0) colorChoice = 1;
    }
    applyToMaterial();
}

// Without apply the clamped value waits in the copy and is written by the next apply, whichever
// setter causes it.
void QxMaterialEditorModel::setScalar(QxMaterialScalar scalar, double value, bool apply) {
    scalars_[static_cast<int>(scalar)] = static_cast<float>(clampMaterialScalar(scalar, value));
    if (apply) applyToMaterial();
}

double QxMaterialEditorModel::scalar(QxMaterialScalar scalar) const { return scalars_[static_cast<int>(scalar)]; }

void QxMaterialEditorModel::setCastsShadow(bool on) {
    castsShadow = on;
    applyToMaterial();
}

// An empty text is refused and the old name stays. True means the text was accepted, even if it
// equals the current name and nothing is written.
bool QxMaterialEditorModel::commitName(const std::u16string& text) {
    if (text.empty()) return false;
    name = text;
    applyToMaterial();
    return true;
}

const QxFunctionalMaterial* QxMaterialEditorModel::effect(int index) const {
    if (index < 0 || index >= effectCount()) return nullptr;
    return effects_[static_cast<std::size_t>(index)].get();
}

// Changes made through this pointer stay in the copy until commitEffectSetup or the next apply,
// which notices the differing effect. The pointer ends with the effect: erasing it or refreshing
// the copy destroys it.
QxFunctionalMaterial* QxMaterialEditorModel::workingEffect(int index) {
    if (index < 0 || index >= effectCount()) return nullptr;
    return effects_[static_cast<std::size_t>(index)].get();
}

namespace {

// The effect commands' bracket: one "材質を編集" entry under the lock, then
// the document's flags and a redraw.
template <typename Change>
void materialEditorEffectEdit(CMy3DViewDoc& document, QxMaterial& material, Change change) {
    QxViewManagerServices* views = document.viewManager();
    {
        QxDrawingLock lock(views);
        auto* record = new QxEditMaterialUndoRecord(&document);
        record->setMaterial(&material);
        document.addUndoRecord(record);
        // Runs after the undo record is in place and still under the lock, so a caller's change
        // must not be made before this bracket.
        change();
    }
    document.setModified();
    document.setMaterialsChanged();
    document.setMaterialToShow(&material);
    if (views) views->redraw(false);
}

} // namespace

void QxMaterialEditorModel::addEffect(std::unique_ptr<QxFunctionalMaterial> binding) {
    if (!binding || !material_ || !document_) return;
    // Cloned before the move on the next line empties binding. The editor and the material then
    // own one object each.
    std::unique_ptr<QxFunctionalMaterial> copy = binding->clone();
    effects_.push_back(std::move(binding));
    materialEditorEffectEdit(*document_, *material_, [&] { material_->addEffect(std::move(copy)); });
}

void QxMaterialEditorModel::eraseEffect(int index) {
    if (index < 0 || index >= effectCount() || !material_ || !document_) return;
    // The same index is removed from both lists to keep them in step, as differsFromMaterial
    // compares them position by position.
    effects_.erase(effects_.begin() + index);
    materialEditorEffectEdit(*document_, *material_, [&] { material_->eraseEffect(index); });
}

namespace {

// One effect parameter's animation, kept across the effect's replacement.
struct MaterialEditorKeptCurves {
    // The three vectors run in parallel, one entry per component. A null curve marks a component
    // without animation.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    std::vector<float> maxima;
    std::vector<float> minima;
    bool animated = false;
};

// Mind the argument order: the dimension and curve calls take the parameter before the effect,
// while this function takes the effect first.
MaterialEditorKeptCurves materialEditorKeepCurves(const QxMaterial& material, int effect, int parameter) {
    MaterialEditorKeptCurves kept;
    const int dimension = material.getEffectParameterDimension(parameter, effect);
    for (int c = 0; c < dimension; ++c) {
        const QxBSplineCurve* curve = nullptr;
        float max = 0.0f, min = 0.0f;
        // A component that cannot be read ends the loop, so fewer entries than the dimension may
        // be kept.
        if (!material.getEffectParameterAnimationCurve(parameter, c, effect, curve, max, min)) break;
        // Copied because the effect these curves belong to is about to be replaced.
        kept.curves.push_back(curve ? std::make_unique<QxBSplineCurve>(*curve) : nullptr);
        kept.maxima.push_back(max);
        kept.minima.push_back(min);
        kept.animated = kept.animated || curve != nullptr;
    }
    return kept;
}

} // namespace

// Puts the edited effect into the material without losing its animation. Old values and curves are
// read first, the effect is replaced by a clone, the curves return, and last the parameters whose
// values changed are set. The index must exist in both the editor's and the material's list.
bool QxMaterialEditorModel::commitEffectSetup(int index) {
    if (index < 0 || index >= effectCount() || !material_ || !document_) return false;
    if (index >= material_->getEffectCount()) return false;
    QxMaterial& m = *material_;
    materialEditorEffectEdit(*document_, m, [&] {
        const int parameters = m.getEffect(index)->getAnimationParameterCount();
        // Room for three components per parameter; zeros stand in where a value cannot be read.
        std::vector<std::array<double, 3>> before(static_cast<std::size_t>(parameters), {0.0, 0.0, 0.0});
        std::vector<MaterialEditorKeptCurves> kept;
        kept.reserve(static_cast<std::size_t>(parameters));
        for (int j = 0; j < parameters; ++j) {
            m.getEffectParameterValues(index, before[static_cast<std::size_t>(j)].data(), j);
            kept.push_back(materialEditorKeepCurves(m, index, j));
        }
        m.replaceEffect(index, effects_[static_cast<std::size_t>(index)]->clone());
        for (int j = 0; j < parameters; ++j) {
            MaterialEditorKeptCurves& k = kept[static_cast<std::size_t>(j)];
            // If one component had a curve, the entries of all kept components go back together,
            // nulls included. Parameters without any curve are left as the new effect has them.
            if (k.animated)
                m.setEffectParameterAnimationCurves(j, index, std::move(k.curves), std::move(k.maxima),
                                                    std::move(k.minima));
        }
        // Follows the return of the curves, so that setEffectParameterValue meets each parameter
        // with its animation in place.
        for (int j = 0; j < parameters; ++j) {
            double now[3] = {0.0, 0.0, 0.0};
            if (!m.getEffectParameterValues(index, now, j)) continue;
            // At least one component is compared, even for a dimension of 0, and the loop below
            // stops at three, the size of the arrays.
            const int dimension = std::max(1, m.getEffectParameterDimension(j, index));
            bool changed = false;
            for (int c = 0; c < std::min(dimension, 3) && !changed; ++c)
                changed = std::abs(now[c] - before[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)]) > 1e-6;
            if (changed) m.setEffectParameterValue(index, now, j);
        }
    });
    return true;
}

// The radius has a lower limit only, and the background is held to 0 … 2, so 5 becomes 2.
void QxMaterialEditorModel::setPreviewSettings(float radius, int background, bool apply) {
    previewRadius_ = std::max(radius, minimumPreviewRadius);
    previewBackground_ = std::clamp(background, 0, 2);
    if (apply) applyToMaterial();
}

// Builds a free-standing material from the copy, which the caller owns. It has an empty name and
// no tie to the document, so making it needs neither an undo record nor a lock.
std::unique_ptr<QxMaterial> QxMaterialEditorModel::makePreviewMaterial(bool withEffects) const {
    auto m = std::make_unique<QxMaterial>(u"");
    // Separation is on while both colours go in, so that each is stored by itself; the editor's
    // own mode follows.
    m->setSeparateAmbient(true);
    m->setAmbient(colorOf(QxMaterialColorSlot::ambient));
    m->setDiffuse(colorOf(QxMaterialColorSlot::diffuse));
    materialEditorLinkScope(*m, ambientSeparate);
    m->setSpecular(colorOf(QxMaterialColorSlot::specular));
    m->setReflectionColor(colorOf(QxMaterialColorSlot::reflection));
    m->setEmission(colorOf(QxMaterialColorSlot::emission));
    m->setShininess(scalars_[int(QxMaterialScalar::shininess)]);
    m->setOpacity(1.0f - scalars_[int(QxMaterialScalar::transparency)]);
    m->setReflection(scalars_[int(QxMaterialScalar::reflectance)]);
    m->setRefraction(scalars_[int(QxMaterialScalar::refractiveIndex)]);
    m->setEmissionPower(scalars_[int(QxMaterialScalar::emissionPower)]);
    m->setRoughness(scalars_[int(QxMaterialScalar::roughness)]);
    m->setShadowing(castsShadow);
    m->setPreviewRadius(previewRadius_);
    m->setPreviewBackground(previewBackground_);
    if (withEffects)
        for (const auto& effect : effects_) m->addEffect(effect->clone());
    return m;
}

// Writes the editor's state and not the document's, so values not yet applied are saved too. The
// name is added here because the preview material has none.
bool QxMaterialEditorModel::saveToFile(const std::string& path) const {
    std::unique_ptr<QxMaterial> m = makePreviewMaterial(true);
    m->name = name;
    return writeMaterialFile(path, *m);
}

// Returns the reader's code. A failed read leaves both material and copy untouched; with no
// material chosen the file is read but its values go nowhere.
int QxMaterialEditorModel::loadFromFile(const std::string& path) {
    QxMaterial loaded(u"");
    const int result = readMaterialFile(path, loaded);
    if (result != materialFileRead || material_ == nullptr) return result;
    // The loaded values pass through the material into the editor, the
    // material gets its own back, and the ordinary apply records the change.
    QxMaterial kept(u"");
    kept.assign(*material_);
    material_->assign(loaded);
    onMaterialChanged();
    // Has to come before the apply. With the loaded values still in the material,
    // differsFromMaterial would find nothing to write and no undo entry would be made.
    material_->assign(kept);
    applyToMaterial();
    return result;
}
