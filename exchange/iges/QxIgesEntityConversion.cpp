// What the IGES read makes of each entity: figures with their materials and
// matrices, trimmed surfaces shaped on the pool, subfigure definitions and
// instances, and associativity groups.

#include "exchange/common/QxCodePageText.h"
#include "exchange/iges/QxIgesReader.h"
#include "exchange/iges/QxIgesSurfaceTask.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxTorusSurface.h"

#include <cmath>
#include <numbers>

namespace {

// Draw precision of every imported surface.
constexpr int kIgesSurfaceDrawPrecision = 36;

} // namespace

// Builds the figure and hands its ownership to ownedFigures_, keyed by its own address. Callers
// get a borrowed pointer, so the output lists, definitions, groups and pending instances can share
// it without owning it; none of them may delete it.
template <typename F, typename... A> F* QxIgesReader::makeFigure(A&&... args) {
    auto owned = std::make_unique<F>(std::forward<A>(args)...);
    F* figure = owned.get();
    ownedFigures_.emplace(figure, std::move(owned));
    return figure;
}

// Turns one point, line, arc, polygon or curve entity into a figure and appends it to the list.
// Each early return comes before makeFigure, so a rejected entity leaves neither an orphan in
// ownedFigures_ nor a change in the list.
void QxIgesReader::convertSingleEntity(std::vector<QxModelFigure*>& out, int type, int form,
                                       const QxIgesTokens& t, std::int64_t colorNumber,
                                       const Qx3DTMatrix* ownMatrix,
                                       const Qx3DTMatrix* outerMatrix) {
    QxModelFigure* figure = nullptr;
    switch (type) {
    case 100: {
        const auto arc = parseCircularArc(t);
        if (!arc)
            return;
        // The start is an offset from the centre, not a model-space point: the centre is passed
        // separately. Radius 2 and a1 = π/2 give (0, 2, 0). The sweep a2 - a1 is positive because
        // parseCircularArc moves a2 past a1.
        const Qx3DPoint start(arc->radius * std::cos(arc->a1), arc->radius * std::sin(arc->a1),
                              0.0);
        figure = makeFigure<QxArcFigure>(
            QxArc(arc->centre, Qx3DPoint(0, 0, 1), start, arc->a2 - arc->a1),
            getColorMaterial(colorNumber));
        break;
    }
    case 106: {
        auto points = parseCopiousData(t, form);
        if (!points)
            return;
        // The polygon is closed by repeating its first point, so three points become a list of
        // four. Calling front() is allowed because parseCopiousData gives either no value or at
        // least one point.
        points->push_back(points->front());
        QxPointList list;
        if (!list.setPoints(*points))
            return;
        figure = makeFigure<QxPolylineFigure>(list, getColorMaterial(colorNumber));
        break;
    }
    case 110: {
        // Dereferenced without a test because parseLine has no empty result: too few tokens are
        // reported as damage instead. The same holds for parsePoint below.
        const auto line = parseLine(t);
        figure = makeFigure<QxLineSegmentFigure>(Qx3DSegment(line->first, line->second),
                                                 getColorMaterial(colorNumber));
        break;
    }
    case 112:
    case 126: {
        auto curve = type == 112 ? parseParametricSplineCurve(t) : parseBSplineCurve(t);
        if (!curve)
            return;
        figure = makeFigure<QxNurbsCurveFigure>();
        figure->setMaterial(getColorMaterial(colorNumber));
        // release() gives up the curve here, so the figure must be its owner from this call on.
        figure->setShape(curve.release());
        break;
    }
    case 116:
        figure = makeFigure<QxPointFigure>(*parsePoint(t), getColorMaterial(colorNumber));
        break;
    default:
        return;
    }
    // The order matters: the entity's own matrix takes it into the frame of its parent, and the
    // outer matrix takes that result further. Swapping the two would turn a member's translation
    // by the wrong rotation.
    if (ownMatrix != nullptr)
        figure->transform(*ownMatrix);
    if (outerMatrix != nullptr)
        figure->transform(*outerMatrix);
    out.push_back(figure);
}

// Makes one figure per usable member of a composite curve, all in the composite's colour. Token 1
// is the member count and the pointers follow from token 2, so three members need five tokens.
void QxIgesReader::convertCompositeMembers(std::vector<QxModelFigure*>& out, const QxIgesTokens& t,
                                           std::int64_t colorNumber, const Qx3DTMatrix* matrix) {
    if (t.size() < 3)
        throwIgesDamaged();
    const std::int64_t n = igesInteger(t[1]);
    // The count is cast to unsigned before 2 is added, so a huge value from the file cannot
    // overflow a signed sum. The n < 1 test has already removed negative values.
    if (n < 1 || static_cast<std::uint64_t>(n) + 2 > t.size())
        throwIgesDamaged();
    QxIgesDirectoryEntry member;
    QxIgesTokens tokens;
    for (std::int64_t i = 0; i < n; ++i) {
        readEntity(igesInteger(t[static_cast<std::size_t>(2 + i)]), member, tokens);
        const int type = member.type();
        // Other member types are passed over without an error. As 102 is not in the list, a
        // composite inside a composite is not entered, and this path cannot recurse through a file
        // that refers to itself.
        if (type != 100 && type != 106 && type != 110 && type != 112 && type != 126)
            continue;
        // A member may be listed any number of times: each use is paid for.
        reserveMemberUse(tokens, 1);
        // The member in its own frame, then the composite's; the composite's
        // colour.
        convertSingleEntity(out, type, member.form(), tokens, colorNumber,
                            matrixFor(member.matrixPointer()), matrix);
    }
}

// Makes the figure now and leaves its shape to a pool job that takes over the surface. The
// returned pointer can be listed at once, but code on this thread must not count on the shape
// being there yet.
QxNurbsSurfaceFigure* QxIgesReader::queueSurface(std::unique_ptr<QxNurbsSurface> surface,
                                                 std::int64_t colorNumber, QxIgesTrimPairs* pairs) {
    auto* figure = makeFigure<QxNurbsSurfaceFigure>();
    figure->drawPrecision = kIgesSurfaceDrawPrecision;
    figure->setMaterial(getColorMaterial(colorNumber));
    // The trim curves go onto the figure before the job is added, since a pool job may start as
    // soon as it is queued. The pairs stay in the caller's vector with null pointers afterwards.
    if (pairs != nullptr)
        for (QxIgesTrimPair& pair : *pairs)
            figure->addTrimCurve(pair.curve.release(), pair.parameterCurve.release());
    pool_->addJob(std::make_unique<QxIgesSurfaceTask>(figure, std::move(surface)));
    return figure;
}

// Reads the untrimmed surface that a bounded or trimmed surface refers to. Null means that the
// type is not supported or its parser gave no shape. `revolution` is filled only for a surface of
// revolution that was built, and finishTrimPairs needs it.
std::unique_ptr<QxNurbsSurface>
QxIgesReader::readBaseSurface(std::int64_t pointer, std::optional<QxIgesRevolution>& revolution) {
    QxIgesDirectoryEntry e;
    QxIgesTokens t;
    readEntity(pointer, e, t);
    std::unique_ptr<QxNurbsSurface> surface;
    switch (e.type()) {
    case 118:
        surface = parseRuledSurface(t);
        break;
    case 120: {
        QxIgesRevolution r = parseSurfaceOfRevolution(t);
        // The surface is moved out first, so what reaches `revolution` carries just the angles and
        // the generatrix arc; its own surface pointer is null.
        surface = std::move(r.surface);
        if (surface)
            revolution = std::move(r);
        break;
    }
    case 122:
        surface = parseTabulatedCylinder(t);
        break;
    case 128:
        surface = parseBSplineSurface(t);
        break;
    case 190:
        surface = parsePlaneSurface(t, e.form());
        break;
    default:
        skipEntity(e.type());
        break;
    }
    // The matrix moves the surface in model space and leaves its parameters alone, so the angles
    // kept in `revolution` stay valid for the trim curves.
    if (surface)
        if (const Qx3DTMatrix* m = matrixFor(e.matrixPointer()))
            surface->transform(*m);
    return surface;
}

// Completes the pairs that one boundary has just added. Pairs before `from` belong to earlier
// boundaries and are already done; handling them again would apply a matrix or an angle mapping
// twice.
void QxIgesReader::finishTrimPairs(QxIgesTrimPairs& pairs, std::size_t from,
                                   const QxIgesDirectoryEntry& e,
                                   const std::optional<QxIgesRevolution>& revolution) {
    // The boundary's matrix applies to the model-space curves alone. The parameter curves live in
    // the surface's parameter plane, where a model-space matrix has no meaning.
    if (const Qx3DTMatrix* m = matrixFor(e.matrixPointer()))
        for (std::size_t i = from; i < pairs.size(); ++i)
            if (pairs[i].curve) {
                pairs[i].curve->transform(*m);
                pairs[i].curve->updateBoundingBox();
            }
    if (!revolution)
        return;
    // The boundary's parameter curves are mapped together, because the side chosen for a point on
    // the seam depends on its neighbours. Pairs without such a curve put a null in the list to
    // keep the indices in step: with from = 4, pair 6 gets curves[2] back.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    for (std::size_t i = from; i < pairs.size(); ++i)
        curves.push_back(std::move(pairs[i].parameterCurve));
    mapRevolutionTrimCurves(curves, revolution->generatrixArc, revolution->startAngle,
                            revolution->endAngle);
    for (std::size_t i = from; i < pairs.size(); ++i)
        pairs[i].parameterCurve = std::move(curves[i - from]);
}

// Joins a base surface with its boundary entities (type 141) into one trimmed figure. Token 2
// points to the surface, token 3 is the boundary count and the pointers start at token 4. Without
// a base surface nothing is listed and the boundaries are not read.
void QxIgesReader::convertBoundedSurface(std::vector<QxModelFigure*>& out,
                                         const QxIgesDirectoryEntry& e, const QxIgesTokens& t) {
    // At least n + 4 tokens, n = token 3 (so at least 4).
    if (t.size() < 4)
        throwIgesDamaged();
    const std::int64_t n = igesInteger(t[3]);
    if (n < 0 || static_cast<std::uint64_t>(n) + 4 > t.size())
        throwIgesDamaged();
    std::optional<QxIgesRevolution> revolution;
    auto surface = readBaseSurface(igesInteger(t[2]), revolution);
    if (!surface)
        return;
    QxIgesTrimPairs pairs;
    QxIgesDirectoryEntry boundary;
    QxIgesTokens tokens;
    for (std::int64_t i = 0; i < n; ++i) {
        readEntity(igesInteger(t[static_cast<std::size_t>(4 + i)]), boundary, tokens);
        if (boundary.type() != 141)
            continue;
        const std::size_t from = pairs.size();
        parseBoundary(tokens, pairs);
        finishTrimPairs(pairs, from, boundary, revolution);
    }
    ++surfaceCount_;
    out.push_back(queueSurface(std::move(surface), e.colorNumber(), &pairs));
}

// Like convertBoundedSurface, but for curves on a surface (type 142). Token 1 is the base surface,
// token 3 the number of inner boundaries, token 4 the outer one and the inner ones follow; two
// inner boundaries need seven tokens.
void QxIgesReader::convertTrimmedSurface(std::vector<QxModelFigure*>& out,
                                         const QxIgesDirectoryEntry& e, const QxIgesTokens& t) {
    if (t.size() < 5)
        throwIgesDamaged();
    const std::int64_t n = igesInteger(t[3]);
    if (n < 0 || static_cast<std::uint64_t>(n) + 5 > t.size())
        throwIgesDamaged();
    std::vector<std::int64_t> boundaries;
    // A zero pointer means that no outer boundary is given, so there is no entity to read for it.
    if (const std::int64_t outer = igesInteger(t[4]); outer != 0)
        boundaries.push_back(outer);
    for (std::int64_t i = 0; i < n; ++i)
        boundaries.push_back(igesInteger(t[static_cast<std::size_t>(5 + i)]));
    {
        QxIgesDirectoryEntry base;
        QxIgesTokens baseTokens;
        // The base is read here to learn its type: an IGES plane (108) has no NURBS form in
        // readBaseSurface and takes its own route with the same boundary list. Other types are
        // read again below, after this block has released its tokens.
        readEntity(igesInteger(t[1]), base, baseTokens);
        if (base.type() == 108) {
            convertTrimmedPlane(out, e, base, baseTokens, boundaries);
            return;
        }
    }
    std::optional<QxIgesRevolution> revolution;
    auto surface = readBaseSurface(igesInteger(t[1]), revolution);
    if (!surface)
        return;
    QxIgesTrimPairs pairs;
    QxIgesDirectoryEntry boundary;
    QxIgesTokens tokens;
    for (const std::int64_t pointer : boundaries) {
        readEntity(pointer, boundary, tokens);
        if (boundary.type() != 142)
            continue;
        const std::size_t from = pairs.size();
        parseCurveOnSurface(tokens, pairs);
        finishTrimPairs(pairs, from, boundary, revolution);
    }
    ++surfaceCount_;
    out.push_back(queueSurface(std::move(surface), e.colorNumber(), &pairs));
}

// Creates a part figure with an empty reference and notes what it must point to. The link is left
// for later because the definition it names need not have been converted yet.
void QxIgesReader::convertSubfigureInstance(std::vector<QxModelFigure*>& out,
                                            const QxIgesDirectoryEntry& e, const QxIgesTokens& t) {
    if (t.size() < 6)
        throwIgesDamaged();
    auto* figure = makeFigure<QxPartFigure>();
    figure->setShape(new QxPartReference(nullptr));
    QxIgesSubfigureInstance record;
    record.definition = igesInteger(t[1]);
    record.matrixPointer = e.matrixPointer();
    record.x = igesReal(t[2]);
    record.y = igesReal(t[3]);
    record.z = igesReal(t[4]);
    record.figure = figure;
    // Records the definition whose members are being converted, so that nested instances can be
    // told from those outside it.
    record.owner = currentDefinition_;
    pendingSubfigureInstances_.push_back(record);
    out.push_back(figure);
}

// Replaces the contents of `out` with the figures of one entity, so callers looping over members
// must copy them out before the next call. An entity that gives no shape leaves the list empty.
void QxIgesReader::convertEntity(std::vector<QxModelFigure*>& out, const QxIgesDirectoryEntry& e,
                                 const QxIgesTokens& t) {
    out.clear();
    const Qx3DTMatrix* m = matrixFor(e.matrixPointer());
    switch (e.type()) {
    case 100:
    case 106:
    case 110:
    case 112:
    case 116:
    case 126:
        // A stand-alone entity has one matrix, passed as the outer one; the own-matrix slot is for
        // composite members, which can have two.
        convertSingleEntity(out, e.type(), e.form(), t, e.colorNumber(), nullptr, m);
        break;
    case 102:
        convertCompositeMembers(out, t, e.colorNumber(), m);
        break;
    case 120: {
        QxIgesRevolution r = parseSurfaceOfRevolution(t);
        if (!r.surface)
            return;
        // The surface must be transformed before it is queued, since queueSurface gives it away to
        // the job.
        if (m != nullptr)
            r.surface->transform(*m);
        out.push_back(queueSurface(std::move(r.surface), e.colorNumber(), nullptr));
        break;
    }
    case 128: {
        auto surface = parseBSplineSurface(t);
        if (!surface)
            return;
        if (m != nullptr)
            surface->transform(*m);
        ++surfaceCount_;
        out.push_back(queueSurface(std::move(surface), e.colorNumber(), nullptr));
        break;
    }
    case 143:
        convertBoundedSurface(out, e, t);
        break;
    case 144:
        convertTrimmedSurface(out, e, t);
        break;
    case 186:
        convertSolid(out, e, t);
        break;
    case 190: {
        // Set on this thread; the plane's own matrix is not applied.
        auto surface = parsePlaneSurface(t, e.form());
        if (!surface)
            return;
        auto* figure = makeFigure<QxNurbsSurfaceFigure>();
        figure->drawPrecision = kIgesSurfaceDrawPrecision;
        figure->setMaterial(getColorMaterial(e.colorNumber()));
        figure->setShape(surface.release());
        out.push_back(figure);
        break;
    }
    case 198: {
        const auto torus = parseToroidalSurface(t, e.form());
        if (!torus)
            return;
        auto surface =
            makeTorusNurbsSurface(torus->centre, torus->axis, torus->reference, torus->majorRadius,
                                  torus->minorRadius, -std::numbers::pi / 2.0, 0.0);
        if (!surface)
            return;
        out.push_back(queueSurface(std::move(surface), e.colorNumber(), nullptr));
        break;
    }
    case 408:
        convertSubfigureInstance(out, e, t);
        break;
    default:
        // Entities that carry no figure of their own (null, matrices,
        // definitions, properties, associativities) are not counted.
        if (e.type() != 0 && e.type() != 124 && (e.type() < 300 || e.type() >= 500))
            skipEntity(e.type());
        break;
    }
}

// Converts the members of a subfigure definition and files their figures under its number, for
// instances to refer to. Too few tokens or a count below 1 registers nothing and raises no error.
void QxIgesReader::convertSubfigureDefinition(std::int64_t number, const QxIgesDirectoryEntry& e,
                                              const QxIgesTokens& t) {
    if (t.size() < 4)
        return;
    const std::int64_t n = igesInteger(t[3]);
    if (n < 1 || static_cast<std::uint64_t>(n) + 4 > t.size())
        return;
    QxIgesSubfigureDefinition definition;
    definition.name = t[2];
    definition.matrix = matrixFor(e.matrixPointer());
    // Set before the members are converted, as convertSubfigureInstance reads it for any instance
    // among them, and put back to 0 after the loop.
    currentDefinition_ = number;
    QxIgesDirectoryEntry member;
    QxIgesTokens tokens;
    std::vector<QxModelFigure*> figures;
    for (std::int64_t i = 0; i < n; ++i) {
        readEntity(igesInteger(t[static_cast<std::size_t>(4 + i)]), member, tokens);
        // A member may be listed any number of times: each use is paid for.
        reserveMemberUse(tokens, 1);
        convertEntity(figures, member, tokens);
        definition.figures.insert(definition.figures.end(), figures.begin(), figures.end());
    }
    currentDefinition_ = 0;
    definitions_[number] = std::move(definition);
}

// Builds a group from an associativity. Each listed member is converted afresh, and its figures
// become both members of the group and top-level figures.
void QxIgesReader::convertAssociativity(const QxIgesDirectoryEntry& e, const QxIgesTokens& t) {
    if (t.size() < 3)
        return;
    const std::int64_t n = igesInteger(t[1]);
    if (n < 1 || static_cast<std::uint64_t>(n) + 2 > t.size())
        return;
    auto group = std::make_unique<QxGroupNode>(multiByteToWide(e.label), 0);
    groups_.push_back(group.get());
    // The raw pointer is taken before the group is moved into the batch, which then owns it;
    // groups_ and this loop merely borrow it.
    QxGroupNode* node = group.get();
    context_.batch.groups.push_back(std::move(group));
    QxIgesDirectoryEntry member;
    QxIgesTokens tokens;
    std::vector<QxModelFigure*> figures;
    for (std::int64_t i = 0; i < n; ++i) {
        readEntity(igesInteger(t[static_cast<std::size_t>(2 + i)]), member, tokens);
        reserveMemberUse(tokens, 1);
        convertEntity(figures, member, tokens);
        for (QxModelFigure* f : figures) {
            node->addMember(f, true);
            addTopLevelFigure(f);
        }
    }
}
