/*
 * Collects the attributes of the chosen figures into one set of dialog values, and writes the
 * marked ones back to every figure with an undo record for each. Starting values come from the
 * first figure, while the mixed flags and the information text look at all of them. The text
 * counts faces and texture names from the subdivided surfaces, so filling the values can build
 * missing caches even if the dialog is then cancelled. On OK each figure is recorded, changed and
 * subdivided again, in that order. The dialog itself is reached through one installed pointer.
 */
#include "subdivision/QxSDivSurfaceAttributes.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxValueSpread.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexture.h"
#include "subdivision/QxSDivSurfaceAttributeUndoRecord.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceCompoundUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>

namespace {

constexpr std::u16string_view newLine = u"\r\n";

// Indexed by the same texture kind that picks a face's coordinate set in addTextureNames, so the
// labels must stay in the order of the kind numbers.
constexpr std::array<std::u16string_view, QxSDivSurfaceFigure::kTextureKindCount> kindLabels = {
    u"標準テクスチャ：",   u"凹凸テクスチャ：",         u"透明度テクスチャ：", u"光沢テクスチャ：",
    u"反射率テクスチャ：", u"クリッピングテクスチャ：", u"発光テクスチャ："};

// drawType -> (control polygon, wireframe, surface).
constexpr std::array<std::array<bool, 3>, 7> displayTable = {{{true, false, true},
                                                              {true, true, false},
                                                              {true, false, false},
                                                              {true, true, true},
                                                              {false, true, false},
                                                              {false, false, true},
                                                              {false, true, true}}};

constexpr int maxLevel = 8;

// The longest long long, with its sign, takes 20 characters, so to_chars always fits in the 24.
// Its output is plain ASCII, which widens to UTF-16 one character at a time.
std::u16string number(long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

// Texture-coordinate sets name their texture by its address.
const QxTexture* textureOf(std::uint64_t identifier) {
    // The pointer's bytes are copied out of the stored number. addTextureNames skips a null result
    // and dereferences any other, so a texture has to exist for as long as a coordinate set names
    // it.
    const QxTexture* t = nullptr;
    static_assert(sizeof(t) <= sizeof(identifier));
    std::memcpy(&t, &identifier, sizeof(t));
    return t;
}

long long subdividedFaceCount(const QxSDivSurfaceFigure& figure) {
    const QxSDivSurfaceMesh* mesh = figure.controlMesh();
    // At level 0 the control mesh's own faces are counted, and the cache is not consulted.
    if (figure.level == 0)
        return mesh != nullptr ? mesh->faceCount : 0;
    const QxSDivSurfaceCache* cache = figure.subdivisionCache.get();
    if (cache == nullptr || cache->pointsPerSide() < 2)
        return 0;
    // A side with p points has p - 1 cells, and each cache face is a square grid of them: 5 points
    // per side give 4 * 4 = 16 faces, so 10 cache faces count as 160. The first factor is widened
    // so that the product is formed in long long.
    const long long cells = cache->pointsPerSide() - 1;
    return static_cast<long long>(cache->faceCount()) * cells * cells;
}

// Adds to the caller's set, so one set can gather several figures. Textures are told apart by name
// only: two different ones with the same name give one entry. Faces without coordinates for this
// kind are passed over.
void addTextureNames(const QxSDivSurfaceFigure& figure, int kind, std::set<std::u16string>& names) {
    const QxSDivSurfaceCache* cache = figure.subdivisionCache.get();
    if (cache == nullptr || kind >= cache->textureKindCount())
        return;
    for (int face = 0; face < cache->faceCount(); ++face) {
        const std::unique_ptr<QxTexCoords>* texCoords = cache->faceTexCoords(face);
        if (!texCoords)
            continue;
        const QxTexCoords* sets = texCoords[static_cast<std::size_t>(kind)].get();
        if (sets == nullptr)
            continue;
        if (const QxTexture* texture = textureOf(sets->identifier))
            names.insert(texture->name);
    }
}

// Changes the figure's fields only; the caller must have taken its undo snapshot before this and
// must update the subdivision afterwards. The mirror point is handled before the direction,
// because the direction is written as an offset from the final point.
void applyValues(QxSDivSurfaceFigure& f, const QxSDivSurfaceAttributeValues& values) {
    if (values.materialChanged)
        f.setMaterial(values.material);
    if (values.displayChanged)
        f.drawType = sdivDrawTypeFromDisplay(values.showControlPolygon, values.showWireframe,
                                             values.showSurface);
    if (values.smoothChanged)
        f.smoothDrawing = values.smoothDrawing;
    if (values.levelChanged)
        f.level = std::clamp(values.level, 0, maxLevel);
    if (values.mirrorChanged)
        f.mirror = values.mirror;
    if (values.connectRimChanged)
        f.connectRim = values.connectRim;

    // A new reference point carries the target along, so the direction stays.
    double point[3] = {f.mirrorPoint.x, f.mirrorPoint.y, f.mirrorPoint.z};
    // Coordinates without a marker keep this figure's own value, so setting X on several figures
    // leaves their differing Y and Z alone.
    bool pointChanged = false;
    for (int i = 0; i < 3; ++i)
        if (values.mirrorPointChanged[i]) {
            point[i] = values.mirrorPoint[i];
            pointChanged = true;
        }
    if (pointChanged) {
        const Qx3DPoint newPoint(point[0], point[1], point[2]);
        // The shift is measured from the old mirrorPoint, so the target has to be moved before the
        // point is overwritten. With point (1, 0, 0), target (2, 0, 0) and X set to 5, the shift
        // is 4 and the target becomes (6, 0, 0).
        f.mirrorTarget.set(f.mirrorTarget.x + (newPoint.x - f.mirrorPoint.x),
                           f.mirrorTarget.y + (newPoint.y - f.mirrorPoint.y),
                           f.mirrorTarget.z + (newPoint.z - f.mirrorPoint.z));
        f.mirrorPoint = newPoint;
    }

    // Unmarked components come from the figure's current normal. If that reads (1, 0, 0) and only
    // Y is marked, with 1, the direction is (1, 1, 0), and a point at (5, 0, 0) puts the target at
    // (6, 1, 0). The direction is not normalised here.
    const Qx3DVector normal = f.getMirrorNormal();
    double direction[3] = {normal.x, normal.y, normal.z};
    bool directionChanged = false;
    for (int i = 0; i < 3; ++i)
        if (values.mirrorDirectionChanged[i]) {
            direction[i] = values.mirrorDirection[i];
            directionChanged = true;
        }
    if (directionChanged)
        f.mirrorTarget.set(f.mirrorPoint.x + direction[0], f.mirrorPoint.y + direction[1],
                           f.mirrorPoint.z + direction[2]);
}

} // namespace

// Finds the row equal to all three boxes; its index is the drawType, so reordering displayTable
// would change the meaning of stored values. For example, wireframe and surface without the
// control polygon give 6. The table lacks only the row with all three off, and since that becomes
// 0, it reads back as control polygon and surface on.
int sdivDrawTypeFromDisplay(bool controlPolygon, bool wireframe, bool surface) {
    for (std::size_t t = 0; t < displayTable.size(); ++t)
        if (displayTable[t][0] == controlPolygon && displayTable[t][1] == wireframe &&
            displayTable[t][2] == surface)
            return static_cast<int>(t);
    return 0;
}

void sdivDisplayFromDrawType(int drawType, bool& controlPolygon, bool& wireframe, bool& surface) {
    const auto& row =
        displayTable[drawType >= 0 && drawType < 7 ? static_cast<std::size_t>(drawType) : 0];
    controlPolygon = row[0];
    wireframe = row[1];
    surface = row[2];
}

// The missing caches are made first, whatever the level: a level 0 figure takes its face count
// from the control mesh, but its texture names still come from the cache. A figure without a
// control mesh is not updated and adds nothing to the vertex and face totals.
std::u16string makeSDivSurfaceInformation(const std::vector<QxSDivSurfaceFigure*>& figures) {
    // The counts and names come from the subdivided surface: a figure not
    // drawn yet (hidden since its load, a copy) makes it here.
    for (QxSDivSurfaceFigure* f : figures)
        if (f->subdivisionCache == nullptr && f->controlMesh() != nullptr)
            f->updateSubdivision();
    long long vertices = 0;
    long long faces = 0;
    long long subdivided = 0;
    for (const QxSDivSurfaceFigure* f : figures) {
        if (const QxSDivSurfaceMesh* mesh = f->controlMesh()) {
            vertices += mesh->vertexCount;
            faces += mesh->faceCount;
        }
        subdivided += subdividedFaceCount(*f);
    }

    std::u16string text;
    const auto line = [&text](std::u16string_view label, long long value) {
        text += label;
        text += number(value);
        text += newLine;
    };
    // An empty list takes the second branch and reports 0 figures with zero totals.
    if (figures.size() == 1) {
        line(u"頂点数:", vertices);
        line(u"面数：", faces);
        line(u"分割後の面数：", subdivided);
    } else {
        text += number(static_cast<long long>(figures.size()));
        text += u"個の細分割曲面";
        text += newLine;
        line(u"総頂点数:", vertices);
        line(u"総面数：", faces);
        line(u"分割後の総面数：", subdivided);
    }
    // std::set orders std::u16string by UTF-16 code units.
    for (int kind = 0; kind < QxSDivSurfaceFigure::kTextureKindCount; ++kind) {
        // A fresh set for each kind lists a name once however many figures use it, while the same
        // name can still appear again under another kind.
        std::set<std::u16string> names;
        for (const QxSDivSurfaceFigure* f : figures)
            addTextureNames(*f, kind, names);
        if (names.empty())
            continue;
        text += newLine;
        text += kindLabels[static_cast<std::size_t>(kind)];
        text += newLine;
        for (const std::u16string& name : names) {
            text += name;
            text += newLine;
        }
    }
    return text;
}

QxSDivSurfaceAttributeValues
makeSDivSurfaceAttributeValues(const std::vector<QxSDivSurfaceFigure*>& figures) {
    QxSDivSurfaceAttributeValues values;
    // With no figures the defaults are returned, with no information text.
    if (figures.empty())
        return values;
    const QxSDivSurfaceFigure& first = *figures.front();
    values.material = first.getMaterial();
    sdivDisplayFromDrawType(first.drawType, values.showControlPolygon, values.showWireframe,
                            values.showSurface);
    values.smoothDrawing = first.smoothDrawing;
    values.level = first.level;
    values.mirror = first.mirror;
    values.connectRim = first.connectRim;
    const Qx3DVector direction = first.getMirrorNormal();
    const double point[3] = {first.mirrorPoint.x, first.mirrorPoint.y, first.mirrorPoint.z};
    const double axis[3] = {direction.x, direction.y, direction.z};
    for (int i = 0; i < 3; ++i) {
        // The dialog works in float while the figure keeps double. Since unmarked coordinates are
        // never written back, this narrowing does not reach the figure unless the user edits that
        // coordinate.
        values.mirrorPoint[i] = static_cast<float>(point[i]);
        values.mirrorDirection[i] = static_cast<float>(axis[i]);
    }
    values.information = makeSDivSurfaceInformation(figures);

    QxSDivSurfaceMixedFlags& mixed = values.mixed;
    using Figure = QxSDivSurfaceFigure;
    mixed.material = differsFromFirst(figures, [](const Figure& f) { return f.getMaterial(); });
    mixed.display = differsFromFirst(figures, [](const Figure& f) { return f.drawType; });
    mixed.smooth = differsFromFirst(figures, [](const Figure& f) { return f.smoothDrawing; });
    mixed.level = differsFromFirst(figures, [](const Figure& f) { return f.level; });
    mixed.mirror = differsFromFirst(figures, [](const Figure& f) { return f.mirror; });
    mixed.connectRim = differsFromFirst(figures, [](const Figure& f) { return f.connectRim; });
    // These spreads start from plus and minus infinity.
    QxValueSpread pointSpread[3] = {QxValueSpread(true), QxValueSpread(true), QxValueSpread(true)};
    QxValueSpread directionSpread[3] = {QxValueSpread(true), QxValueSpread(true),
                                        QxValueSpread(true)};
    for (const Figure* f : figures) {
        // The spreads take the coordinates narrowed to float, as the dialog values are, so
        // differences too small for a float do not count as mixed.
        const Qx3DVector d = f->getMirrorNormal();
        const double p[3] = {f->mirrorPoint.x, f->mirrorPoint.y, f->mirrorPoint.z};
        const double n[3] = {d.x, d.y, d.z};
        for (int i = 0; i < 3; ++i) {
            pointSpread[i].add(static_cast<float>(p[i]));
            directionSpread[i].add(static_cast<float>(n[i]));
        }
    }
    for (int i = 0; i < 3; ++i) {
        mixed.mirrorPoint[i] = pointSpread[i].mixed();
        mixed.mirrorDirection[i] = directionSpread[i].mixed();
    }
    return values;
}

bool QxSDivSurfaceFigure::editAttributes(QxCompoundUndoRecord& compound,
                                         const std::vector<QxSDivSurfaceFigure*>& figures,
                                         QxDocumentServices* document,
                                         QxSDivSurfaceAttributeDialog& dialog) {
    if (figures.empty())
        return false;
    QxSDivSurfaceAttributeValues values = makeSDivSurfaceAttributeValues(figures);
    // Cancel leaves before any record is made, so the compound gains nothing.
    if (!dialog.run(values))
        return false;

    // Taken only after the dialog has closed, and held until the function returns, so it spans the
    // changes to all the figures.
    QxDrawingLock lock(document != nullptr ? document->getViewManager() : nullptr);
    for (QxSDivSurfaceFigure* f : figures) {
        auto* record = new QxSDivSurfaceCompoundUndoRecord(f);
        // The attribute record copies the figure's values in its constructor, so it must be
        // created before applyValues; made later, it would hold the new values and undo would
        // change nothing.
        record->addRecord(new QxSDivSurfaceAttributeUndoRecord(f));
        applyValues(*f, values);
        f->updateSubdivision();
        compound.addRecord(record);
    }
    return true;
}

namespace {
// Borrowed, never deleted here: the installed dialog has to live until another one, or null, takes
// its place.
QxSDivSurfaceAttributeDialog* installedSDivDialog = nullptr;
}

void setSDivSurfaceAttributeDialog(QxSDivSurfaceAttributeDialog* dialog) {
    installedSDivDialog = dialog;
}

QxSDivSurfaceAttributeDialog* getSDivSurfaceAttributeDialog() {
    return installedSDivDialog;
}

bool QxSDivSurfaceFigure::editAttributes(QxCompoundUndoRecord& compound,
                                         const std::vector<QxSDivSurfaceFigure*>& figures,
                                         QxDocumentServices* document) {
    QxSDivSurfaceAttributeDialog* dialog = getSDivSurfaceAttributeDialog();
    // The null test comes first, so the dialog is dereferenced only when one is installed. False
    // therefore covers no dialog, no figures and Cancel alike.
    return dialog != nullptr && editAttributes(compound, figures, document, *dialog);
}
