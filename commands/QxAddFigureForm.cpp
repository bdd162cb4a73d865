/*
 * Holds the values behind an add dialog and carries them from opening to a committed figure. A
 * derived constructor declares its fields and then calls open(), which overlays the remembered
 * values, then the 3D cursor's placement, and picks up the current material. Values written here
 * pass through setValue, which brings them to the form the field's kind stores; limits are checked
 * only in accept(). accept() runs the derived class's checks, the range check and the face count,
 * then remembers, builds and commits. Remembered settings sit in one store shared by all forms and
 * keyed by dialog id.
 */
#include "commands/QxAddFigureForm.h"

#include "commands/QxSolidFaceSink.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <new>

namespace {

constexpr double addFigureFormDegreesToRadians = 0.0174532925199433;
// The largest magnitude a numeric field takes, and the real fields' zero
// (smaller magnitudes read as 0), as the dialogs' fields check them.
constexpr double addFieldCap = 1e8;
constexpr double addFieldZero = 1e-9;

// A limit as the fields' range message writes it (shortest form: "1e-06").
std::u16string addFieldLimitText(double limit)
{
    // The shortest form of a double takes at most 24 characters, so 32 hold every limit. The text
    // is ASCII, so each char widens directly to char16_t.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, limit);
    return std::u16string(buffer, result.ptr);
}

} // namespace

// One dialog's settings as of its last remembered OK. Limits and enabled states are not kept; they
// come from the form that loads the values.
struct QxAddFigureForm::Remembered {
    int dialogId = 0;
    std::vector<std::pair<int, double>> values;
    QxAddOutputType outputType = QxAddOutputType::triangleMesh;
};

std::vector<QxAddFigureForm::Remembered>& QxAddFigureForm::rememberedStore()
{
    // Lives until the program ends, so the settings outlast the forms. Adding an entry may move
    // the others: a pointer from findRemembered holds only until the next push_back.
    static std::vector<Remembered> store;
    return store;
}

void QxAddFigureForm::forgetRememberedSettings()
{
    rememberedStore().clear();
}

QxAddFigureForm::QxAddFigureForm(CMy3DViewDoc& document, QxViewManagerServices& views, int dialogId,
                                 std::u16string caption, std::u16string undoName, bool hasOutputType)
    : document_(document), views_(views), dialogId_(dialogId), caption_(std::move(caption)),
      undoName_(std::move(undoName)), hasOutputType_(hasOutputType)
{
}

// Returns the first match, so ids must be unique within a form; a second field with the same id
// could not be reached by id. The pointer goes stale when addField grows fields_.
const QxAddField* QxAddFigureForm::findField(int id) const
{
    const auto found = std::find_if(fields_.begin(), fields_.end(), [id](const QxAddField& f) { return f.id == id; });
    return found == fields_.end() ? nullptr : &*found;
}

QxAddField* QxAddFigureForm::findMutable(int id)
{
    return const_cast<QxAddField*>(findField(id));
}

// An unknown id reads as 0, just like a field that holds 0; hasField tells the two apart.
double QxAddFigureForm::value(int id) const
{
    const QxAddField* field = findField(id);
    return field != nullptr ? field->value : 0.0;
}

// Ignores unknown ids, which lets callers pass ids a dialog does not have. Limits are not applied
// here.
void QxAddFigureForm::setValue(int id, double value)
{
    QxAddField* field = findMutable(id);
    if (field == nullptr)
        return;
    // Integers and choices drop the fraction toward zero (2.9 becomes 2, -2.9 becomes -2), and
    // infinity or NaN becomes 0. A NaN in a real field is stored and refused later by
    // fieldOutOfRange, where its comparisons fail.
    if (!field->isInteger())
        field->value = static_cast<float>(value);
    else if (field->kind == QxAddFieldKind::check)
        field->value = value != 0.0 ? 1.0 : 0.0;
    else
        field->value = std::isfinite(value) ? std::trunc(value) : 0.0;
}

bool QxAddFigureForm::isEnabled(int id) const
{
    const QxAddField* field = findField(id);
    return field != nullptr && field->enabled;
}

void QxAddFigureForm::setEnabled(int id, bool enabled)
{
    if (QxAddField* field = findMutable(id))
        field->enabled = enabled;
}

// The field must be in fields_ before setValue can find it by id. The returned reference holds
// only until the next addField, which may reallocate the vector.
QxAddField& QxAddFigureForm::addField(int id, QxAddFieldKind kind, double defaultValue)
{
    QxAddField field;
    field.id = id;
    field.kind = kind;
    fields_.push_back(field);
    setValue(id, defaultValue);
    return fields_.back();
}

QxAddField& QxAddFigureForm::addField(int id, QxAddFieldKind kind, double defaultValue, double minimum)
{
    QxAddField& field = addField(id, kind, defaultValue);
    field.hasMinimum = true;
    field.minimum = minimum;
    return field;
}

QxAddField& QxAddFigureForm::addField(int id, QxAddFieldKind kind, double defaultValue, double minimum,
                                      double maximum)
{
    QxAddField& field = addField(id, kind, defaultValue, minimum);
    field.hasMaximum = true;
    field.maximum = maximum;
    return field;
}

QxAddFigureForm::Remembered* QxAddFigureForm::findRemembered()
{
    std::vector<Remembered>& store = rememberedStore();
    const auto found =
        std::find_if(store.begin(), store.end(), [this](const Remembered& r) { return r.dialogId == dialogId_; });
    return found == store.end() ? nullptr : &*found;
}

void QxAddFigureForm::remember()
{
    Remembered* remembered = findRemembered();
    if (remembered == nullptr) {
        rememberedStore().push_back({dialogId_, {}, {}});
        remembered = &rememberedStore().back();
    }
    // Cleared first, so a repeated OK replaces the dialog's values instead of appending second
    // pairs.
    remembered->values.clear();
    for (const QxAddField& field : fields_)
        remembered->values.emplace_back(field.id, field.value);
    remembered->outputType = outputType;
}

// Later steps win: the remembered values replace the defaults, and a visible cursor replaces the
// remembered placement. The steps call virtual methods and look fields up by id, so the derived
// part and its fields must exist by now.
void QxAddFigureForm::open()
{
    if (const Remembered* remembered = findRemembered()) {
        for (const auto& [id, value] : remembered->values)
            setValue(id, value);
        outputType = remembered->outputType;
    }
    // False for forms without the check box, which keeps accept() from remembering their values.
    saveSettings = hasSaveSettings();
    if (views_.is3DCursorVisible()) {
        double centre[3];
        double angles[3];
        double size[3];
        views_.getInitialPrimitivePlacement(centre, angles, size);
        applyCursorPlacement(centre, angles, size);
    }
    if (hasMaterial()) {
        material = document_.getCurrentMaterial();
        colour = material != nullptr ? material->getDiffuse() : 0;
    }
}

void QxAddFigureForm::placementFieldIds(int ids[6]) const
{
    std::copy(standardPlacementIds, standardPlacementIds + 6, ids);
}

void QxAddFigureForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    (void)size;
    setPlacementFields(centre, angles);
}

void QxAddFigureForm::setPlacementFields(const double centre[3], const double angles[3])
{
    int ids[6];
    placementFieldIds(ids);
    for (int axis = 0; axis < 3; ++axis) {
        // An id of 0 marks a field the dialog lacks; setValue finds no such field and skips it.
        setValue(ids[axis], centre[axis]);
        setValue(ids[3 + axis], angles[axis]);
    }
}

// Rotates (0, 0, distance) by the angles alone, without the centre or the user coordinate system,
// since the centre fields are themselves user coordinates. With all angles 0 only z moves: 10
// becomes 15 for a distance of 5.
void QxAddFigureForm::moveCentreAlongPlacedZ(double distance)
{
    int ids[6];
    placementFieldIds(ids);
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, value(ids[3]) * addFigureFormDegreesToRadians,
                       value(ids[4]) * addFigureFormDegreesToRadians, value(ids[5]) * addFigureFormDegreesToRadians);
    const Qx3DPoint offset = placePoint(rotation, {0.0, 0.0, distance});
    const double along[3] = {offset.x, offset.y, offset.z};
    for (int axis = 0; axis < 3; ++axis)
        setValue(ids[axis], static_cast<float>(value(ids[axis])) + static_cast<float>(along[axis]));
}

void QxAddFigureForm::addZeroRealFields(std::initializer_list<int> ids)
{
    for (const int id : ids)
        addField(id, QxAddFieldKind::real, 0.0);
}

void QxAddFigureForm::addPlacedRectangleFields(int width, int length, int acrossCount, int downCount)
{
    const int* ids = standardPlacementIds;
    addZeroRealFields({ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]});
    addField(width, QxAddFieldKind::real, 20.0);
    addField(length, QxAddFieldKind::real, 20.0);
    addField(acrossCount, QxAddFieldKind::nonNegativeInteger, 1.0, 1.0);
    addField(downCount, QxAddFieldKind::nonNegativeInteger, 1.0, 1.0);
}

std::unique_ptr<QxModelFigure> QxAddFigureForm::figureFrom(const QxSolidFaceSink& sink) const
{
    if (sink.wantsSubdivision())
        return makeSubdivisionFigure(sink.faces, material);
    return makeTriangleMeshFigure(sink.triangles, material);
}

void QxAddFigureForm::changeColour(std::uint32_t newColour)
{
    colour = newColour;
    material = document_.getMaterialByColor(colour, true, true);
}

bool QxAddFigureForm::chooseMaterial(QxMaterialChooser& chooser)
{
    // A material that is not in the list, or none, gives -1, so no entry is preselected.
    const std::vector<QxMaterial*>& list = document_.getMaterialList();
    const auto found = std::find(list.begin(), list.end(), material);
    const int preselected = found == list.end() ? -1 : static_cast<int>(found - list.begin());
    int chosen = -1;
    // The index is range-checked before the list is read with it. On refusal, material and colour
    // keep their values.
    if (!chooser.chooseMaterial(preselected, chosen) || chosen < 0 || chosen >= static_cast<int>(list.size()) ||
        list[static_cast<std::size_t>(chosen)] == nullptr)
        return false;
    material = list[static_cast<std::size_t>(chosen)];
    colour = material->getDiffuse();
    return true;
}

Qx3DTMatrix QxAddFigureForm::placementMatrix(const double centre[3], const double angles[3]) const
{
    Qx3DTMatrix translation;
    makeTranslationMatrix(translation, centre[0], centre[1], centre[2]);
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, angles[0] * addFigureFormDegreesToRadians, angles[1] * addFigureFormDegreesToRadians,
                       angles[2] * addFigureFormDegreesToRadians);
    // Read from right to left: a local point is rotated, moved to the centre, then taken from user
    // to world coordinates. Swapping the last two factors would swing the centre around the
    // origin.
    return document_.getUcsToWorldMatrix() * translation * rotation;
}

Qx3DTMatrix QxAddFigureForm::placementMatrix() const
{
    int ids[6];
    placementFieldIds(ids);
    double centre[3];
    double angles[3];
    for (int axis = 0; axis < 3; ++axis) {
        centre[axis] = ids[axis] != 0 ? value(ids[axis]) : 0.0;
        angles[axis] = ids[3 + axis] != 0 ? value(ids[3 + axis]) : 0.0;
    }
    return placementMatrix(centre, angles);
}

Qx3DPoint placePoint(const Qx3DTMatrix& placement, const Qx3DPoint& local)
{
    // The fourth coordinate 1 makes the matrix's translation count; the result's fourth component
    // is not used.
    const double p[4] = {local.x, local.y, local.z, 1.0};
    const std::array<double, 4> world = transformHomogeneousPoint(placement, p);
    return {world[0], world[1], world[2]};
}

std::u16string checkGeneratedFaceCount(std::uint64_t faces)
{
    // The limit itself passes: 4000000 faces are accepted, 4000001 refused.
    return faces > maximumGeneratedFaces ? std::u16string(tooManyDivisionsMessage) : std::u16string();
}

int QxAddFigureForm::fieldOutOfRange(std::u16string& message) const
{
    for (const QxAddField& field : fields_) {
        // Disabled fields are skipped, so a value the user cannot edit does not block OK.
        if (!field.isNumeric() || !field.enabled)
            continue;
        const bool nonNegative =
            field.kind == QxAddFieldKind::nonNegativeInteger || field.kind == QxAddFieldKind::nonNegativeReal;
        // The kind and the cap set the widest range, and the field's limits can only narrow it. A
        // count with minimum 1 starts at 0 to 1e8 and ends at 1 to 1e8.
        double low = nonNegative ? 0.0 : -addFieldCap;
        double high = addFieldCap;
        if (field.hasMinimum)
            low = std::max(low, field.minimum);
        if (field.hasMaximum)
            high = std::min(high, field.maximum);
        double v = field.value;
        bool inRange = false;
        if (field.isInteger()) {
            inRange = v >= low && v <= high;
        } else {
            // Reals are held as floats: a limit is met by its float.
            if (std::fabs(v) < addFieldZero)
                v = 0.0;
            // A maximum of 0.1 shows why: the field holds about 0.1000000015, above the double 0.1
            // but equal to its float, so it passes.
            inRange = v >= static_cast<float>(low) && v <= static_cast<float>(high);
        }
        if (!inRange) {
            message = addFieldLimitText(low) + u" から " + addFieldLimitText(high) + u" までの数値を入力してください。";
            return field.id;
        }
    }
    return 0;
}

// Each refusal leaves accepted_ false and adds no figure. Values mended by validate() stay changed
// even when a later check refuses.
std::u16string QxAddFigureForm::accept()
{
    accepted_ = false;
    refusedField_ = 0;
    if (!readyToAccept())
        return {};
    // The generator's own checks and mends first, then the fields' ranges.
    std::u16string refusal = validate();
    // Runs only if validate() had no objection, because fieldOutOfRange would overwrite its
    // message. refusedField_ therefore stays 0 for the other refusals.
    if (refusal.empty())
        refusedField_ = fieldOutOfRange(refusal);
    if (refusal.empty())
        refusal = checkGeneratedFaceCount(faceCount());
    if (!refusal.empty())
        return refusal;
    // After the checks, so refused values are not remembered, but before the build, so they are
    // kept even if memory runs out.
    if (saveSettings)
        remember();
    std::unique_ptr<QxModelFigure> figure;
    // Only a failed allocation becomes a message; other exceptions pass on to the caller.
    try {
        figure = build();
    } catch (const std::bad_alloc&) {
        return outOfMemoryMessage;
    }
    if (figure)
        commitAddedFigure(document_, views_, std::move(figure), undoName(), selectsNewFigure());
    accepted_ = true;
    return {};
}
