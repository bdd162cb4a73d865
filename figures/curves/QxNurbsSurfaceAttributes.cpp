/*
 * Drives the attribute edit of NURBS surfaces: the selected figures are condensed into one set of
 * values with "mixed" flags, a dialog changes that set, and the result is written back to each
 * figure after an undo record for it has been added. Shape changes take the gentlest route that
 * fits: degree elevation, then opening or closing a single direction on its existing knots, and as
 * the last resort new uniform knots on the same net. Nets are stored with U running fastest, so
 * column i of row j sits at i + j * nu throughout.
 */
#include "figures/curves/QxNurbsSurfaceAttributes.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxInstalledDialog.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxNurbsSurfaceUndoRecord.h"
#include "figures/groups/QxPosedJointMembers.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxSeamShift.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <string_view>

namespace {

constexpr int kU = 1;
constexpr int kV = 2;
constexpr std::u16string_view newLine = u"\r\n";
// Passed to the surface's re-initialisation as its minimum span; the knots
// are not stretched.
constexpr double kRebuildTolerance = 0.1;

// The 24 bytes hold the longest 64-bit value, 20 characters with its sign. to_chars writes no
// terminator, so the string is built from the range up to result.ptr, which widens the ASCII
// digits to char16_t.
std::u16string number(long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

// Indexed by texture kind, in parallel with the figure's textures array, so the order here has to
// follow the order of the kinds.
constexpr std::array<std::u16string_view, QxNurbsSurfaceFigure::kTextureKindCount> slotLabels = {
    u"標準テクスチャ:",   u"凹凸テクスチャ:",         u"透明度テクスチャ:", u"光沢テクスチャ:",
    u"反射率テクスチャ:", u"クリッピングテクスチャ:", u"発光テクスチャ:"};

std::size_t trimCurveCount(const std::vector<QxNurbsSurfaceFigure*>& surfaces) {
    std::size_t total = 0;
    for (const QxNurbsSurfaceFigure* f : surfaces)
        total += f->trimCurves.size();
    return total;
}

// Re-initialises the surface with new data for one direction; the other
// direction keeps its knots, degree and closed flag.
void reinitDirection(QxNurbsSurface& s, int direction, std::vector<double> knots, int count,
                     std::vector<Qx4DPoint> net, bool closed) {
    const bool inU = direction == kU;
    std::vector<double> knotsU = inU ? std::move(knots) : s.getKnotVector(kU);
    std::vector<double> knotsV = inU ? s.getKnotVector(kV) : std::move(knots);
    const int nu = inU ? count : s.getControlPointCount(kU);
    const int nv = inU ? s.getControlPointCount(kV) : count;
    const bool closedU = inU ? closed : s.isClosed(kU);
    const bool closedV = inU ? s.isClosed(kV) : closed;
    s.init(std::move(knotsU), std::move(knotsV), nu, nv, std::move(net), s.getDegree(kU),
           s.getDegree(kV), closedU, closedV, false, kRebuildTolerance, false);
}

// The net with the columns (rows) of one direction taken in the given order.
std::vector<Qx4DPoint> reorderNet(const QxNurbsSurface& s, int direction,
                                  const std::vector<int>& order) {
    // The order may name a column twice or leave one out, which is how opening repeats the seam
    // column and closing drops the duplicate. The caller passes the matching new count to
    // reinitDirection.
    const int nu = s.getControlPointCount(kU);
    const int nv = s.getControlPointCount(kV);
    const std::vector<Qx4DPoint>& grid = s.getControlPoints();
    std::vector<Qx4DPoint> net;
    if (direction == kU) {
        for (int j = 0; j < nv; ++j)
            for (int i : order)
                net.push_back(grid[static_cast<std::size_t>(i + j * nu)]);
    } else {
        for (int j : order)
            for (int i = 0; i < nu; ++i)
                net.push_back(grid[static_cast<std::size_t>(i + j * nu)]);
    }
    return net;
}

// Opens a closed direction without changing the shape: the seam knot is raised
// to the degree, so the surface passes through a seam column that then stands
// at both ends of the open net.
void openDirection(QxNurbsSurface& s, int direction) {
    // All seam and knot work happens on a copy, so s is still untouched if the index check below
    // gives up. Only the final reinitDirection writes to s.
    const int p = s.getDegree(direction);
    QxNurbsSurface copy(s);
    shiftClosedSurfaceSeam(direction, 1, copy);
    const double t = copy.getKnotVector(direction)[static_cast<std::size_t>(p + 1)];
    // Only the missing multiplicity is inserted: with p = 3 and a knot that occurs once, two more
    // are added.
    const int m = copy.getKnotMultiplicity(t, direction);
    if (p - m > 0)
        insertSurfaceKnot(copy, t, p - m, direction);
    shiftClosedSurfaceSeam(direction, 0, copy);

    // Knots and count are read after the insertion, because each inserted knot also adds a column
    // to the closed net.
    const std::vector<double>& old = copy.getKnotVector(direction);
    const int knotCount = static_cast<int>(old.size());
    const int count = copy.getControlPointCount(direction);
    // With p = 3 and 8 columns a closed vector has 8 + 2 * 3 + 1 = 15 knots, so first is 5 and
    // last is 11. Those 7 knots plus 3 copies at each end give 13, which is what 9 columns of
    // degree 3 need (9 + 3 + 1).
    const int first = 2 * p - 1;
    const int last = knotCount - p - 1;
    if (first < 0 || last < first || last >= knotCount)
        return;
    std::vector<double> knots(static_cast<std::size_t>(p), old[static_cast<std::size_t>(first)]);
    knots.insert(knots.end(), old.begin() + first, old.begin() + last + 1);
    knots.insert(knots.end(), static_cast<std::size_t>(p), old[static_cast<std::size_t>(last)]);
    // Held by value: the loop changes knots.front() in its first pass, and a reference would then
    // subtract 0 from the rest.
    const double start = knots.front();
    for (double& k : knots)
        k -= start;

    // Starts and ends on column p - 1, the seam column. For p = 3 and 8 columns the order is 2 3 4
    // 5 6 7 0 1 2, one entry more than the closed net has.
    std::vector<int> order;
    for (int i = p - 1; i < count; ++i)
        order.push_back(i);
    for (int i = 0; i <= p - 1; ++i)
        order.push_back(i);
    reinitDirection(s, direction, std::move(knots), count + 1, reorderNet(copy, direction, order),
                    false);
}

// Closes an open direction whose first and last columns (rows) coincide,
// dropping the duplicate; false (nothing changed) when they differ.
bool closeDirection(QxNurbsSurface& s, int direction) {
    const int nu = s.getControlPointCount(kU);
    const int nv = s.getControlPointCount(kV);
    const int count = s.getControlPointCount(direction);
    const int p = s.getDegree(direction);
    const std::vector<Qx4DPoint>& grid = s.getControlPoints();
    const int lines = direction == kU ? nv : nu;
    // Each row (or column) across the direction must begin and end on equal points, weights
    // included, since 4D points are compared. One unequal pair is enough to refuse, and the caller
    // then falls back to generalRebuild.
    for (int r = 0; r < lines; ++r) {
        const std::size_t firstIndex =
            direction == kU ? static_cast<std::size_t>(r * nu) : static_cast<std::size_t>(r);
        const std::size_t lastIndex = direction == kU ? static_cast<std::size_t>(r * nu + nu - 1)
                                                      : static_cast<std::size_t>(r + (nv - 1) * nu);
        if (!(grid[firstIndex] == grid[lastIndex]))
            return false;
    }
    const std::vector<double>& old = s.getKnotVector(direction);
    const int n = static_cast<int>(old.size());
    // At least one column must remain beside the p wrapped ones, and run needs two knots, because
    // the loops below take remainders by r - 1.
    if (count - p - 1 < 1 || n - p - 1 < 2)
        return false;
    // The run R = knots 1 .. n - p - 1, extended by p knots on each side with
    // the spacings of its other end, so the vector is periodic.
    const std::vector<double> run(old.begin() + 1, old.begin() + (n - p));
    const std::size_t r = run.size();
    std::vector<double> front(static_cast<std::size_t>(p));
    double value = run.front();
    // Walks backwards through the spans at the end of run; the remainder wraps round when p
    // exceeds the number of spans. With p = 3 and run 0 0 0 1 2 3 4, front becomes -3 -2 -1, and
    // the loop after it appends 4 4 5 from the spans at the start.
    for (int k = 0; k < p; ++k) {
        const std::size_t hi = r - 1 - static_cast<std::size_t>(k) % (r - 1);
        value -= run[hi] - run[hi - 1];
        front[static_cast<std::size_t>(p - 1 - k)] = value;
    }
    std::vector<double> knots = front;
    knots.insert(knots.end(), run.begin(), run.end());
    value = run.back();
    for (int k = 0; k < p; ++k) {
        const std::size_t lo = static_cast<std::size_t>(k) % (r - 1);
        value += run[lo + 1] - run[lo];
        knots.push_back(value);
    }
    const double start = knots.front();
    for (double& k : knots)
        k -= start;

    // The last p columns come first and column 0 is left out as the duplicate of the last. For p =
    // 3 and 7 columns the order is 4 5 6 1 2 3, which leaves 6 columns for the 6 + 2 * 3 + 1 = 13
    // knots built above.
    std::vector<int> order;
    for (int i = count - p; i < count; ++i)
        order.push_back(i);
    for (int i = 1; i <= count - p - 1; ++i)
        order.push_back(i);
    reinitDirection(s, direction, std::move(knots), count - 1, reorderNet(s, direction, order),
                    true);
    return true;
}

// Closed vectors have count + 2 * degree + 1 evenly spaced knots, the last just below 1. Open ones
// are clamped: 5 points of degree 3 give 0 0 0 0 0.5 1 1 1 1. The open case divides by count -
// degree, so degree must be less than count.
std::vector<double> uniformKnots(int count, int degree, bool closed) {
    std::vector<double> knots;
    if (closed) {
        const int total = count + 2 * degree + 1;
        for (int i = 0; i < total; ++i)
            knots.push_back(static_cast<double>(i) / total);
    } else {
        knots.assign(static_cast<std::size_t>(degree), 0.0);
        const int spans = count - degree;
        for (int i = 0; i <= spans; ++i)
            knots.push_back(static_cast<double>(i) / spans);
        knots.insert(knots.end(), static_cast<std::size_t>(degree), 1.0);
    }
    return knots;
}

// What the edit alters in one direction of one surface, judged against that surface's own degree
// and closed flag.
struct DirectionChange {
    bool degreeChanged;
    bool closedChanged;
};

// Re-knots every changed direction uniformly on the unchanged net. A direction
// whose closed state is not being changed keeps its own flag, so its knot
// vector always matches its closedness.
void generalRebuild(QxNurbsSurface& s, const QxNurbsSurfaceAttributeValues& values,
                    DirectionChange u, DirectionChange v) {
    std::array<std::vector<double>, 2> knots;
    std::array<int, 2> degrees{};
    std::array<bool, 2> closed{};
    const std::array<DirectionChange, 2> changes{u, v};
    for (int d = 0; d < 2; ++d) {
        const int direction = d == 0 ? kU : kV;
        const int count = s.getControlPointCount(direction);
        const int wanted = d == 0 ? values.degreeU : values.degreeV;
        const bool wantedClosed = d == 0 ? values.closedU : values.closedV;
        closed[d] = changes[d].closedChanged ? wantedClosed : s.isClosed(direction);
        if (changes[d].degreeChanged || changes[d].closedChanged) {
            // A degree needs at least one point more than its number, so a request for degree 5 on
            // 4 points ends up as 3. This also keeps the divisor in uniformKnots at 1 or more.
            degrees[d] = std::min(count - 1, wanted);
            knots[d] = uniformKnots(count, degrees[d], closed[d]);
        } else {
            degrees[d] = s.getDegree(direction);
            knots[d] = s.getKnotVector(direction);
        }
    }
    s.init(std::move(knots[0]), std::move(knots[1]), s.getControlPointCount(kU),
           s.getControlPointCount(kV), s.getControlPoints(), degrees[0], degrees[1], closed[0],
           closed[1], false, kRebuildTolerance, false);
}

// Picks the route for one surface; the order of the tests matters, as generalRebuild at the end
// takes whatever the earlier branches did not handle.
void applyShapeValues(QxNurbsSurface& s, const QxNurbsSurfaceAttributeValues& values) {
    const int du = values.degreeU - s.getDegree(kU);
    const int dv = values.degreeV - s.getDegree(kV);
    const DirectionChange u{!values.degreeUMixed && values.degreeU != s.getDegree(kU),
                            !values.closedUMixed && values.closedU != s.isClosed(kU)};
    const DirectionChange v{!values.degreeVMixed && values.degreeV != s.getDegree(kV),
                            !values.closedVMixed && values.closedV != s.isClosed(kV)};
    // Taken when no degree falls, at least one rises and closedness stays. A raise in one
    // direction with a drop in the other goes to generalRebuild, as does a raise combined with
    // opening or closing.
    if (((du > 0 && dv >= 0) || (du >= 0 && dv > 0)) && !u.closedChanged && !v.closedChanged) {
        QxNurbsSurface copy(s);
        if (du > 0)
            elevateSurfaceDegree(copy, du, kU);
        if (dv > 0)
            elevateSurfaceDegree(copy, dv, kV);
        s = copy;
        return;
    }
    if (!u.degreeChanged && !u.closedChanged && !v.degreeChanged && !v.closedChanged)
        return;
    // Opening and closing treat one direction at a time, so a toggle in both directions is left to
    // generalRebuild. So is a closing whose end columns differ, because closeDirection then
    // returns false without having changed the surface.
    if (!u.degreeChanged && !v.degreeChanged && u.closedChanged != v.closedChanged) {
        const int direction = u.closedChanged ? kU : kV;
        if (s.isClosed(direction)) {
            openDirection(s, direction);
            return;
        }
        if (closeDirection(s, direction))
            return;
    }
    generalRebuild(s, values, u, v);
}

} // namespace

// One surface gets its closedness, degrees and point counts; other list sizes, zero included, get
// just the number of surfaces. Trim curves and textures are then summed up over the whole list. A
// figure without a shape reads as open with zeros.
std::u16string makeNurbsSurfaceInformation(const std::vector<QxNurbsSurfaceFigure*>& surfaces) {
    std::u16string text;
    if (surfaces.size() == 1) {
        const QxNurbsSurface* s = surfaces.front()->getSurface();
        const auto closedText = [s](int direction) -> std::u16string_view {
            return s != nullptr && s->isClosed(direction) ? u"閉じています。" : u"開いています。";
        };
        const auto degree = [s](int direction) {
            return s != nullptr ? s->getDegree(direction) : 0;
        };
        const auto count = [s](int direction) {
            return s != nullptr ? s->getControlPointCount(direction) : 0;
        };
        text += u"横:";
        text += closedText(kU);
        text += u"横次数:" + number(degree(kU));
        text += newLine;
        text += u"横制御点数:" + number(count(kU));
        text += newLine;
        text += u"縦:";
        text += closedText(kV);
        text += u"縦次数:" + number(degree(kV));
        text += newLine;
        text += u"縦制御点数:" + number(count(kV));
        text += newLine;
    } else {
        text += u"曲面数：" + number(static_cast<long long>(surfaces.size()));
        text += newLine;
    }
    if (const std::size_t trims = trimCurveCount(surfaces); trims > 0) {
        text += u"面上線の数:" + number(static_cast<long long>(trims));
        text += newLine;
    }
    // std::u16string compares code unit by code unit, the order the text wants.
    for (int kind = 0; kind < QxNurbsSurfaceFigure::kTextureKindCount; ++kind) {
        // The set drops repeated names, so a texture name shared by several surfaces is listed
        // once per kind.
        std::set<std::u16string> names;
        bool any = false;
        for (const QxNurbsSurfaceFigure* f : surfaces) {
            const QxTextureBinding* binding = f->textures[static_cast<std::size_t>(kind)].get();
            if (binding == nullptr || binding->texture == nullptr)
                continue;
            any = true;
            names.insert(binding->texture->name);
        }
        if (!any)
            continue;
        text += newLine;
        text += slotLabels[static_cast<std::size_t>(kind)];
        text += newLine;
        for (const std::u16string& name : names) {
            text += name;
            text += newLine;
        }
    }
    return text;
}

// The first surface supplies the values and the others are compared with it; a flag once set stays
// set. An empty list returns the default values.
QxNurbsSurfaceAttributeValues
makeNurbsSurfaceAttributeValues(const std::vector<QxNurbsSurfaceFigure*>& surfaces) {
    QxNurbsSurfaceAttributeValues values;
    if (surfaces.empty())
        return values;
    const QxNurbsSurfaceFigure& first = *surfaces.front();
    values.material = first.getMaterial();
    values.color = values.material != nullptr ? values.material->getDiffuse() : 0;
    values.showWireframe = first.showWireframe;
    values.showSurface = first.showSurface;
    values.showControlPolygon = first.showControlPolygon;
    values.drawPrecision = first.drawPrecision;
    if (const QxNurbsSurface* s = first.getSurface()) {
        values.closedU = s->isClosed(kU);
        values.closedV = s->isClosed(kV);
        values.degreeU = s->getDegree(kU);
        values.degreeV = s->getDegree(kV);
    }
    for (const QxNurbsSurfaceFigure* f : surfaces) {
        values.materialMixed |= f->getMaterial() != values.material;
        values.displayMixed |= f->showWireframe != values.showWireframe ||
                               f->showSurface != values.showSurface ||
                               f->showControlPolygon != values.showControlPolygon;
        values.drawPrecisionMixed |= f->drawPrecision != values.drawPrecision;
        // Figures without a shape take no part in the comparison of degrees and closedness.
        if (const QxNurbsSurface* s = f->getSurface()) {
            values.closedUMixed |= s->isClosed(kU) != values.closedU;
            values.closedVMixed |= s->isClosed(kV) != values.closedV;
            values.degreeUMixed |= s->getDegree(kU) != values.degreeU;
            values.degreeVMixed |= s->getDegree(kV) != values.degreeV;
        }
    }
    values.trimmed = trimCurveCount(surfaces) > 0;
    values.information = makeNurbsSurfaceInformation(surfaces);
    values.posedJoint = anyInPosedJoint(surfaces);
    return values;
}

// Returns false before a record is added or a figure touched when the list is empty or the dialog
// is cancelled. Otherwise each surface gets its own record in the compound.
bool QxNurbsSurfaceFigure::editAttributes(QxCompoundUndoRecord& compound,
                                          const std::vector<QxNurbsSurfaceFigure*>& surfaces,
                                          QxDocumentServices* document,
                                          QxNurbsSurfaceAttributeDialog& dialog) {
    if (surfaces.empty())
        return false;
    QxNurbsSurfaceAttributeValues values = makeNurbsSurfaceAttributeValues(surfaces);
    if (!dialog.run(values))
        return false;
    values.degreeU = std::max(values.degreeU, 1);
    values.degreeV = std::max(values.degreeV, 1);

    // Held until the function returns, so it spans the changes to all the surfaces. Without a
    // document it is given a null view manager.
    QxDrawingLock lock(document != nullptr ? document->getViewManager() : nullptr);
    for (QxNurbsSurfaceFigure* f : surfaces) {
        // Has to come before the first setter, so that the record is built from the figure as it
        // was.
        compound.addRecord(new QxNurbsSurfaceUndoRecord(f));
        if (!values.materialMixed)
            f->setMaterial(values.material);
        if (!values.displayMixed) {
            f->showWireframe = values.showWireframe;
            f->showSurface = values.showSurface;
            f->showControlPolygon = values.showControlPolygon;
        }
        if (!values.drawPrecisionMixed)
            f->drawPrecision = values.drawPrecision;
        if (QxNurbsSurface* s = f->getSurface())
            applyShapeValues(*s, values);
        // Opening or closing changes the number of knots, so old selection bits need not fit the
        // new shape. Creases and the figure's own update follow the shape change because they work
        // from its result.
        f->partSelection.clear();
        f->updateCreaseParts();
        f->update();
    }
    return true;
}

// Only the pointer is stored, so the dialog must outlive its use here. Passing null uninstalls it,
// after which the editAttributes overload without a dialog returns false.
void setNurbsSurfaceAttributeDialog(QxNurbsSurfaceAttributeDialog* dialog) {
    installedDialog<QxNurbsSurfaceAttributeDialog>() = dialog;
}

QxNurbsSurfaceAttributeDialog* getNurbsSurfaceAttributeDialog() {
    return installedDialog<QxNurbsSurfaceAttributeDialog>();
}

bool QxNurbsSurfaceFigure::editAttributes(QxCompoundUndoRecord& compound,
                                          const std::vector<QxNurbsSurfaceFigure*>& surfaces,
                                          QxDocumentServices* document) {
    QxNurbsSurfaceAttributeDialog* dialog = getNurbsSurfaceAttributeDialog();
    return dialog != nullptr && editAttributes(compound, surfaces, document, *dialog);
}
