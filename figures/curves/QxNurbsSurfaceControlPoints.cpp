// The surface's control-point handles and its control-point moves: handles
// for the whole net or for the rows of the selected parts, and the moves with
// tangent keeping (followers of crease rows, swings about crease points and,
// during drags, twist points completing their parallelogram).

#include "figures/core/QxInfluenceFunction.h"
#include "figures/curves/QxNurbsControlPoint.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds handles for a surface's control points and moves those points. Crease bits and selected
// parts are first turned into flags per column and per row of the net, which decide the handles
// that appear and the points that follow a move. Net points have flat indices i + j * nu, shared
// by handles and by the offset and index lists. The moving methods write the net, then call update
// and refresh the bounding box unless inChange is set. Two of them rewrite the caller's lists to
// what really moved, and unmoveControlPoints subtracts such lists again. A trimmed surface
// bypasses the net: it shows one handle and is translated whole.
constexpr int kNurbsSurfaceControlPointsU = 1;
constexpr int kNurbsSurfaceControlPointsV = 2;

// The Cartesian control point (i, j); (0, 0, 0) for a vanishing weight.
Qx3DPoint pointAt(const QxNurbsSurface& s, int i, int j) {
    Qx3DPoint p(0.0, 0.0, 0.0);
    if (!s.getControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j), p))
        p.set(0.0, 0.0, 0.0);
    return p;
}

// An index of -1 stands for a missing neighbour beyond an open edge, so out-of-range indices
// answer false instead of being an error.
bool flagAt(const std::vector<std::uint8_t>& flags, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < flags.size() &&
           flags[static_cast<std::size_t>(index)] != 0;
}

// The on-surface rows of one direction derived from the current crease bits
// (the rule of markOnSurfaceControlPoints, without touching the figure).
std::vector<std::uint8_t> onSurfaceRows(const QxNurbsSurfaceFigure& f, int direction) {
    const QxNurbsSurface& s = *f.getSurface();
    const int count = s.getControlPointCount(direction);
    const int n = s.getDegree(direction);
    const std::vector<bool>& creases = f.creaseParts[direction == kNurbsSurfaceControlPointsU ? 0 : 1];
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(std::max(count, 0)), 0);
    if (count <= 0)
        return flags;
    // The variable a counts parts, while the flags count control points; part a corresponds to row
    // a + n - 1. On an open direction part 0 is covered by flagging row 0, so the scan starts at
    // 1.
    int a = 1;
    if (s.isClosed(direction)) {
        // On a closed direction the seam lies on the surface only if part 0 is creased. For degree
        // 3 that flags row 2 and the scan resumes at part 3, because a crease takes up n
        // consecutive parts.
        if (!creases.empty() && creases[0]) {
            if (n - 1 >= 0 && n - 1 < count)
                flags[static_cast<std::size_t>(n - 1)] = 1;
            a = n;
        }
    } else {
        flags[0] = 1;
    }
    while (a >= 0 && static_cast<std::size_t>(a) < creases.size()) {
        if (creases[static_cast<std::size_t>(a)]) {
            // The flag vector has only count entries, so the scan stops at the first crease whose
            // row would fall past the end.
            if (a + n - 1 >= count)
                break;
            flags[static_cast<std::size_t>(a + n - 1)] = 1;
            // Skipping n parts makes one crease give one flag. For an open cubic with creases at
            // parts 1 to 3, part 1 flags row 3 and the scan goes on at part 4, which would flag
            // row 6.
            a += n;
        } else {
            a += 1;
        }
    }
    return flags;
}

// Control-point rows (columns for u) that the selected parts of a direction
// stand for.
std::vector<bool> selectedRowsOf(const QxNurbsSurfaceFigure& f, int direction) {
    const QxNurbsSurface& s = *f.getSurface();
    const int count = s.getControlPointCount(direction);
    std::vector<bool> rows(static_cast<std::size_t>(std::max(count, 0)), false);
    if (count <= 0)
        return rows;
    const int n = s.getDegree(direction);
    const int parts = direction == kNurbsSurfaceControlPointsU ? f.getPartCountU() : f.getPartCountV();
    // Rows are wrapped into 0..count-1. The negative case is real: on a closed direction of degree
    // 1, part 0 gives 0 + 1 - 2 = -1, which becomes count - 1.
    auto mark = [&](int row) {
        row %= count;
        if (row < 0)
            row += count;
        rows[static_cast<std::size_t>(row)] = true;
    };
    const bool closed = s.isClosed(direction);
    for (int k = 0; k < parts; ++k) {
        if (!f.isPartSelected(k, direction))
            continue;
        if (closed) {
            mark(k + n - 2);
        } else if (k == 0) {
            // The first and last parts of an open direction stand for two rows each, the end row
            // and its neighbour, so that all rows can be reached. With degree 3 and 4 parts, part
            // 0 marks rows 0 and 1, part 1 row 2, part 2 row 3, and part 3 rows 4 and 5.
            mark(0);
            mark(1);
        } else if (k == parts - 1) {
            mark(n + parts - 3);
            mark(n + parts - 2);
        } else {
            mark(k + n - 2);
        }
    }
    return rows;
}

// Whether the neighbouring column (row) before or after is on-surface; a
// degree-1 direction has no near rows.
bool isNearOnSurface(const std::vector<std::uint8_t>& flags, int index, int count, bool closed,
                     int degree) {
    if (degree == 1 || count <= 0)
        return false;
    int prev = index - 1;
    // Neighbours wrap around only on a closed direction; at an open edge they become -1, which
    // flagAt reads as not flagged.
    if (index == 0)
        prev = closed ? count - 1 : -1;
    int next = index + 1;
    if (index == count - 1)
        next = closed ? 0 : -1;
    return flagAt(flags, prev) || flagAt(flags, next);
}

// Allocates a new handle on each call and hands it over as a raw pointer; nothing here keeps or
// deletes it. An index outside the grid still yields a handle, but with a null source point.
QxNurbsControlPoint* makeHandle(QxNurbsSurfaceFigure* f, int flatIndex) {
    const std::vector<Qx4DPoint>& grid = f->getSurface()->getControlPoints();
    const Qx4DPoint* source = nullptr;
    if (flatIndex >= 0 && static_cast<std::size_t>(flatIndex) < grid.size())
        source = &grid[static_cast<std::size_t>(flatIndex)];
    return new QxNurbsControlPoint(flatIndex, f, source);
}

// The net as the move rules see it: positions, counts and on-surface flags.
struct NetView {
    // The surface and the flags are held by reference, so at() reads the live net. Before the
    // moves are applied it gives old positions and afterwards new ones, and the tangent rules and
    // the twist pass rely on that difference.
    const QxNurbsSurface& s;
    int nu, nv, pu, pv;
    bool closedU, closedV;
    const std::vector<std::uint8_t>& onU;
    const std::vector<std::uint8_t>& onV;

    Qx3DPoint at(int i, int j) const { return pointAt(s, i, j); }
    int wrapU(int i) const { return (i % nu + nu) % nu; }
    int wrapV(int j) const { return (j % nv + nv) % nv; }
};

// The offset that turns point h about the pivot q as far as the far point f
// turns when it moves by o; false for a zero axis.
bool swingOffset(const Qx3DPoint& h, const Qx3DPoint& q, const Qx3DPoint& f, const Qx3DPoint& o,
                 Qx3DPoint& out) {
    // Both vectors start at the pivot: a points to the far point before its move, b after it. Only
    // the angle between them is used, so h keeps its distance from q even when the far point comes
    // closer or goes away. With q at the origin, f = (1,0,0) and o = (-1,1,0), the turn is 90
    // degrees about z; h = (-2,0,0) goes to (0,-2,0), and out is (2,-2,0).
    const Qx3DPoint a = f - q;
    const Qx3DPoint b = f + o - q;
    // The cross product vanishes when the far point moves straight along its line through the
    // pivot, or when it coincides with the pivot. There is then no axis to turn about.
    const Qx3DPoint axis = Qx3DPoint::cross(a, b);
    if (axis == Qx3DPoint(0.0, 0.0, 0.0))
        return false;
    const double la = a.length();
    const double lb = b.length();
    if (la < 1e-12 || lb < 1e-12)
        return false;
    // Rounding can push the quotient slightly beyond 1 or -1, where acos would return NaN; the
    // clamp prevents that.
    const double c = std::clamp(Qx3DPoint::dot(a, b) / (la * lb), -1.0, 1.0);
    Qx3DTMatrix r;
    if (!makeAxisRotationMatrix(r, std::acos(c), axis))
        return false;
    const Qx3DTMatrix m = rotationAboutPivot(r, q);
    out = h.transformed(m) - h;
    return true;
}

} // namespace

// Appends to the list without clearing it. Handles are made row by row with u running fastest,
// which matches the flat index.
void QxNurbsSurfaceFigure::collectControlPoints(std::vector<QxControlPoint*>& points,
                                                bool hideInner) {
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return;
    if (isTrimmed()) {
        points.push_back(makeHandle(this, 0));
        return;
    }
    const int nu = s->getControlPointCount(kNurbsSurfaceControlPointsU);
    const int nv = s->getControlPointCount(kNurbsSurfaceControlPointsV);
    std::vector<std::uint8_t> onU, onV;
    if (hideInner) {
        onU = onSurfaceRows(*this, kNurbsSurfaceControlPointsU);
        onV = onSurfaceRows(*this, kNurbsSurfaceControlPointsV);
    }
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // Hides a point only if it is next to an on-surface line in both directions. With
            // flags on columns 0 and 3 and on rows 0 and 3 of a 4 by 4 net, the four inner points
            // disappear while the points along the border stay.
            if (hideInner && isNearOnSurface(onU, i, nu, s->isClosed(kNurbsSurfaceControlPointsU), s->getDegree(kNurbsSurfaceControlPointsU)) &&
                isNearOnSurface(onV, j, nv, s->isClosed(kNurbsSurfaceControlPointsV), s->getDegree(kNurbsSurfaceControlPointsV)))
                continue;
            points.push_back(makeHandle(this, i + j * nu));
        }
    }
}

// Returns a handle for every net point and merely pre-selects those belonging to selected parts,
// whereas getSelectedControlPoints leaves the other points out. The list is emptied first, except
// on a trimmed surface, where the single handle is appended.
void QxNurbsSurfaceFigure::getControlPoints(std::vector<QxControlPoint*>& points) {
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return;
    if (isTrimmed()) {
        collectControlPoints(points, false);
        return;
    }
    points.clear();
    const int nu = s->getControlPointCount(kNurbsSurfaceControlPointsU);
    const int nv = s->getControlPointCount(kNurbsSurfaceControlPointsV);
    const std::vector<bool> columns = selectedRowsOf(*this, kNurbsSurfaceControlPointsU);
    const std::vector<bool> rows = selectedRowsOf(*this, kNurbsSurfaceControlPointsV);
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            QxNurbsControlPoint* handle = makeHandle(this, i + j * nu);
            // A point counts as selected if either its column or its row is, so one selected u
            // part and one selected v part give a cross, not just their intersection.
            handle->setSelected(columns[static_cast<std::size_t>(i)] ||
                                rows[static_cast<std::size_t>(j)]);
            points.push_back(handle);
        }
    }
}

bool QxNurbsSurfaceFigure::getSelectedControlPoints(std::vector<QxControlPoint*>& points,
                                                    bool hideInner) {
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return false;
    // A surface selected as a whole, or a trimmed one, gives its handles and true before
    // visibility is looked at. Visibility matters only for a selection of parts.
    if (isSelected() || isTrimmed()) {
        collectControlPoints(points, hideInner);
        return true;
    }
    if (!isVisible())
        return false;
    points.clear();
    const int nu = s->getControlPointCount(kNurbsSurfaceControlPointsU);
    const int nv = s->getControlPointCount(kNurbsSurfaceControlPointsV);
    const std::vector<bool> columns = selectedRowsOf(*this, kNurbsSurfaceControlPointsU);
    const std::vector<bool> rows = selectedRowsOf(*this, kNurbsSurfaceControlPointsV);
    std::vector<std::uint8_t> onU, onV;
    if (hideInner) {
        onU = onSurfaceRows(*this, kNurbsSurfaceControlPointsU);
        onV = onSurfaceRows(*this, kNurbsSurfaceControlPointsV);
    }
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            if (!columns[static_cast<std::size_t>(i)] && !rows[static_cast<std::size_t>(j)])
                continue;
            if (hideInner && isNearOnSurface(onU, i, nu, s->isClosed(kNurbsSurfaceControlPointsU), s->getDegree(kNurbsSurfaceControlPointsU)) &&
                isNearOnSurface(onV, j, nv, s->isClosed(kNurbsSurfaceControlPointsV), s->getDegree(kNurbsSurfaceControlPointsV)))
                continue;
            points.push_back(makeHandle(this, i + j * nu));
        }
    }
    // The result is false when no part is selected, and also when hideInner removed all
    // candidates.
    return !points.empty();
}

// The mean of the handles getControlPoints pre-selects: every control point
// of a selected column or row.
bool QxNurbsSurfaceFigure::getSelectedPartsCentre(Qx3DPoint& centre) const {
    // With the whole figure selected, or with no part selected, the result is false and centre is
    // left as it was. A point lying in both a selected column and a selected row enters the mean
    // once, because the loop visits points and not parts.
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr || isSelected())
        return false;
    const int nu = s->getControlPointCount(kNurbsSurfaceControlPointsU);
    const int nv = s->getControlPointCount(kNurbsSurfaceControlPointsV);
    const std::vector<bool> columns = selectedRowsOf(*this, kNurbsSurfaceControlPointsU);
    const std::vector<bool> rows = selectedRowsOf(*this, kNurbsSurfaceControlPointsV);
    Qx3DPoint sum(0.0, 0.0, 0.0);
    int count = 0;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            if (!columns[static_cast<std::size_t>(i)] && !rows[static_cast<std::size_t>(j)])
                continue;
            sum += pointAt(*s, i, j);
            ++count;
        }
    }
    if (count == 0)
        return false;
    centre = sum * (1.0 / count);
    return true;
}

// Works on copies because setControlPointPositions rewrites its lists. The caller's lists stay
// unchanged, and the caller doesn't learn which other points followed.
void QxNurbsSurfaceFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                               const std::vector<int>& indices, bool keepTangents) {
    std::vector<Qx3DPoint> movedOffsets = offsets;
    std::vector<int> movedIndices = indices;
    setControlPointPositions(movedOffsets, movedIndices, keepTangents);
}

// Moves points by offsets relative to their current positions. The lists are both input and
// output: with keepTangents they come back with followers added, in the form unmoveControlPoints
// needs to take the move back.
void QxNurbsSurfaceFigure::setControlPointPositions(std::vector<Qx3DPoint>& offsets,
                                                    std::vector<int>& indices, bool keepTangents) {
    QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return;
    // Only the first offset counts for a trimmed surface, which moves as a whole; the indices are
    // ignored and both lists are left unchanged.
    if (isTrimmed()) {
        if (!offsets.empty())
            transform(translationMatrix(offsets[0]));
        return;
    }
    const int nu = s->getControlPointCount(kNurbsSurfaceControlPointsU);
    const int nv = s->getControlPointCount(kNurbsSurfaceControlPointsV);
    if (nu <= 0 || nv <= 0)
        return;
    const std::size_t entries = std::min(offsets.size(), indices.size());
    // The rules use the figure's stored on-surface flags here, not ones freshly derived by
    // onSurfaceRows, so these must match the current creases before a move starts.
    const NetView net{*s,
                      nu,
                      nv,
                      s->getDegree(kNurbsSurfaceControlPointsU),
                      s->getDegree(kNurbsSurfaceControlPointsV),
                      s->isClosed(kNurbsSurfaceControlPointsU),
                      s->isClosed(kNurbsSurfaceControlPointsV),
                      onSurfaceFlagsU,
                      onSurfaceFlagsV};
    const auto flat = [nu](int i, int j) { return i + j * nu; };
    const std::size_t gridSize = static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv);

    // moved[flat] = the caller's entry for that point (the later one wins).
    std::vector<int> moved(gridSize, -1);
    for (std::size_t k = 0; k < entries; ++k) {
        const int x = indices[k];
        if (x >= 0 && static_cast<std::size_t>(x) < gridSize)
            moved[static_cast<std::size_t>(x)] = static_cast<int>(k);
    }
    // For each net point, newPos gives its position in the final lists, or -1 if it has no entry.
    // The twist pass uses it to see which points have moved already and by how much.
    std::vector<int> newPos(gridSize, -1);

    if (keepTangents) {
        std::vector<Qx3DPoint> newOffsets;
        std::vector<int> newIndices;
        // The position is recorded before the push, so it equals the index the new entry is about
        // to get. Nothing is written to the surface yet, which lets all swings be measured on the
        // unmoved net.
        const auto append = [&](const Qx3DPoint& o, int i, int j) {
            newPos[static_cast<std::size_t>(flat(i, j))] = static_cast<int>(newIndices.size());
            newOffsets.push_back(o);
            newIndices.push_back(flat(i, j));
        };
        const auto movedAt = [&](int i, int j) {
            return moved[static_cast<std::size_t>(flat(i, j))];
        };

        // One neighbour rule: pivot (bi, bj) on the crease row, far point
        // (fi, fj) beyond it. Returns true when the point is settled.
        const auto tryRule = [&](int i, int j, int bi, int bj, int fi, int fj, bool farAllowed) {
            // If the pivot itself moves, the point takes the same offset and the tangent is
            // carried along unchanged. Only when the pivot stays does a move of the far point
            // swing this one about it, keeping the direction across the crease.
            const int mb = movedAt(bi, bj);
            if (mb != -1) {
                append(offsets[static_cast<std::size_t>(mb)], i, j);
                return true;
            }
            if (!farAllowed)
                return false;
            const int mf = movedAt(fi, fj);
            if (mf == -1)
                return false;
            Qx3DPoint swing;
            if (swingOffset(net.at(i, j), net.at(bi, bj), net.at(fi, fj),
                            offsets[static_cast<std::size_t>(mf)], swing))
                append(swing, i, j);
            return true; // a zero axis also ends the point
        };

        for (int j = 0; j < nv; ++j) {
            for (int i = 0; i < nu; ++i) {
                const int m = movedAt(i, j);
                if (m != -1) {
                    append(offsets[static_cast<std::size_t>(m)], i, j);
                    continue;
                }
                // Points where an on-surface column crosses an on-surface row never follow others;
                // they move only when the caller names them.
                if (flagAt(net.onU, i) && flagAt(net.onV, j))
                    continue;
                const bool colNear = isNearOnSurface(net.onU, i, nu, net.closedU, net.pu);
                const bool rowNear = isNearOnSurface(net.onV, j, nv, net.closedV, net.pv);
                // Without interactiveEdit the later pass doesn't run, and a twist point the caller
                // didn't move stays where it is.
                if (net.pu != 1 && colNear && rowNear)
                    continue; // a twist point, handled after the moves
                // a: previous column.
                if ((i > 0 || net.closedU) && net.pu != 1) {
                    const int b = i == 0 ? nu - 1 : i - 1;
                    if (flagAt(net.onU, b)) {
                        const int f = b == 0 ? nu - 1 : b - 1;
                        // The last argument rules out a far point that exists only by wrapping. On
                        // an open net with i = 1, b is 0 and f wraps to nu - 1 at the opposite
                        // edge, so only a move of the pivot may act. For i = 4 with a crease at
                        // column 3, f is column 2. The three rules below mirror this one, and the
                        // first that settles the point wins.
                        if (tryRule(i, j, b, j, f, j, i > 1 || net.closedU))
                            continue;
                    }
                }
                // b: next column.
                if ((i < nu - 1 || net.closedU) && net.pu != 1) {
                    const int b = i == nu - 1 ? 0 : i + 1;
                    if (flagAt(net.onU, b)) {
                        const int f = b == nu - 1 ? 0 : b + 1;
                        if (tryRule(i, j, b, j, f, j, !(i >= nu - 2 && !net.closedU)))
                            continue;
                    }
                }
                // c: previous row.
                if ((j > 0 || net.closedV) && net.pv != 1) {
                    const int b = j == 0 ? nv - 1 : j - 1;
                    if (flagAt(net.onV, b)) {
                        const int f = b == 0 ? nv - 1 : b - 1;
                        if (tryRule(i, j, i, b, i, f, j > 1 || net.closedV))
                            continue;
                    }
                }
                // d: next row.
                if ((j < nv - 1 || net.closedV) && net.pv != 1) {
                    const int b = j == nv - 1 ? 0 : j + 1;
                    if (flagAt(net.onV, b)) {
                        const int f = b == nv - 1 ? 0 : b + 1;
                        if (tryRule(i, j, i, b, i, f, !(j >= nv - 2 && !net.closedV)))
                            continue;
                    }
                }
            }
        }
        // The rebuilt lists are in net order and name each point at most once, so duplicates and
        // indices outside the net in the input are gone.
        offsets = std::move(newOffsets);
        indices = std::move(newIndices);
    } else {
        // Without tangent keeping the caller's entries are kept as given, apart from being cut to
        // the shorter list. A point named twice is therefore moved by both offsets.
        offsets.resize(entries);
        indices.resize(entries);
        for (std::size_t k = 0; k < entries; ++k) {
            const int x = indices[k];
            if (x >= 0 && static_cast<std::size_t>(x) < gridSize)
                newPos[static_cast<std::size_t>(x)] = static_cast<int>(k);
        }
    }

    // Apply; an index outside the net ends the call without a rebuild.
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const int x = indices[k];
        if (x < 0 || x / nu >= nv)
            return;
        const int i = x % nu;
        const int j = x / nu;
        s->setControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j),
                             pointAt(*s, i, j) + offsets[k]);
    }

    // Twist points complete the parallelogram of their crease neighbours.
    if (keepTangents && interactiveEdit && net.pu != 1) {
        const auto entryOffset = [&](int i, int j, Qx3DPoint& out) {
            const int e = newPos[static_cast<std::size_t>(flat(i, j))];
            if (e == -1)
                return false;
            out = offsets[static_cast<std::size_t>(e)];
            return true;
        };
        // Twist moves are appended to the same lists, so that taking the move back covers them
        // too.
        const auto moveBy = [&](int i, int j, const Qx3DPoint& o) {
            newPos[static_cast<std::size_t>(flat(i, j))] = static_cast<int>(indices.size());
            offsets.push_back(o);
            indices.push_back(flat(i, j));
            s->setControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j),
                                 pointAt(*s, i, j) + o);
        };
        for (int j = 0; j < nv; ++j) {
            for (int i = 0; i < nu; ++i) {
                if (newPos[static_cast<std::size_t>(flat(i, j))] != -1)
                    continue;
                if (flagAt(net.onU, i) && flagAt(net.onV, j))
                    continue;
                const int nextC = i == nu - 1 ? (net.closedU ? 0 : -1) : i + 1;
                const int prevC = i == 0 ? (net.closedU ? nu - 1 : -1) : i - 1;
                const int nextR = j == nv - 1 ? (net.closedV ? 0 : -1) : j + 1;
                const int prevR = j == 0 ? (net.closedV ? nv - 1 : -1) : j - 1;
                // Finds the on-surface column next to the point, as +1 for the next and -1 for the
                // previous; the next one wins if both are flagged. The row step dr is found in the
                // same way.
                const int dc = flagAt(net.onU, nextC) ? 1 : (flagAt(net.onU, prevC) ? -1 : 0);
                int dr = flagAt(net.onV, nextR) ? 1 : (flagAt(net.onV, prevR) ? -1 : 0);
                if (net.pv == 1)
                    dr = 0;
                if (dc == 0 || dr == 0)
                    continue;
                const int c = net.wrapU(i + dc);
                const int r = net.wrapV(j + dr);
                Qx3DPoint rowOffset, columnOffset;
                const bool hasColumnEntry = entryOffset(c, j, columnOffset);
                const bool hasRowEntry = entryOffset(i, r, rowOffset);
                // A twist point reacts only if at least one of its two neighbours on the crease
                // lines has moved; otherwise it keeps its shape.
                if (!hasColumnEntry && !hasRowEntry)
                    continue;
                // The corner d and its neighbours a and b are read after the moves. When the
                // corner alone was dragged by o, a and b have followed by o as well, and the
                // completed point shifts by the same o if the parallelogram held before.
                const Qx3DPoint a = net.at(c, j);
                const Qx3DPoint b = net.at(i, r);
                const Qx3DPoint d = net.at(c, r);
                // If the corner coincides with one neighbour, the parallelogram collapses to a
                // line. The point then takes over the other neighbour's offset, if that one moved.
                if (d == a) {
                    if (hasRowEntry)
                        moveBy(i, j, rowOffset);
                } else if (!(d == b)) {
                    // The fourth corner is a + b - d: with d = (0,0,0), a = (0,1,2) and b =
                    // (1,0,0) the point goes to (1,1,2). A point already there gets no entry.
                    const Qx3DPoint k = a + b - d;
                    const Qx3DPoint p = net.at(i, j);
                    if (!(k == p))
                        moveBy(i, j, k - p);
                } else if (hasColumnEntry) {
                    moveBy(i, j, columnOffset);
                }
            }
        }
    }

    update();
    // While inChange is set the bounding box is left stale, so whoever ends the change has to
    // refresh it.
    if (!inChange)
        s->updateBoundingBox();
}

// Subtracts the offsets exactly as listed and applies no tangent rules. It therefore needs the
// lists as the move left them, followers and twist points included; the caller's original input
// would leave the followers displaced.
void QxNurbsSurfaceFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                               const std::vector<int>& indices) {
    QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return;
    if (isTrimmed()) {
        // Mirrors the trimmed branch of the move, which used only the first offset.
        if (!offsets.empty())
            transform(translationMatrix(-offsets[0]));
        return;
    }
    const int nu = s->getControlPointCount(kNurbsSurfaceControlPointsU);
    const int nv = s->getControlPointCount(kNurbsSurfaceControlPointsV);
    if (nu <= 0)
        return;
    const std::size_t entries = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < entries; ++k) {
        const int x = indices[k];
        if (x < 0 || x / nu >= nv)
            return;
        const int i = x % nu;
        const int j = x / nu;
        s->setControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j),
                             pointAt(*s, i, j) - offsets[k]);
    }
    update();
    if (!inChange)
        s->updateBoundingBox();
}

// Spreads the given moves over the whole net through the influence function, without any tangent
// rules. On return the lists name every point that moved, with its own offset, ready for
// unmoveControlPoints.
void QxNurbsSurfaceFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets,
                                             std::vector<int>& indices,
                                             const QxInfluenceFunction& influence) {
    QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return;
    if (isTrimmed()) {
        // Ends in the trimmed branch there, which translates the whole surface, so the
        // keepTangents argument has no effect.
        setControlPointPositions(offsets, indices, true);
        return;
    }
    const int nu = s->getControlPointCount(kNurbsSurfaceControlPointsU);
    const int nv = s->getControlPointCount(kNurbsSurfaceControlPointsV);
    const std::size_t entries = std::min(offsets.size(), indices.size());
    // The positions of the moved points before anything moves; an index
    // outside the net has no position and spreads nothing.
    std::vector<Qx3DPoint> origins;
    std::vector<Qx3DPoint> targets;
    for (std::size_t k = 0; k < entries; ++k) {
        const int x = indices[k];
        if (nu <= 0 || x < 0 || x / nu >= nv)
            continue;
        // Origins and targets are filled in step, so equal positions belong to the same move even
        // when an entry was skipped.
        origins.push_back(pointAt(*s, x % nu, x / nu));
        targets.push_back(offsets[k]);
    }
    std::vector<Qx3DPoint> movedOffsets;
    std::vector<int> movedIndices;
    const Qx3DPoint zero(0.0, 0.0, 0.0);
    const QxInfluenceSum spread(influence, targets, origins);
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // Each point is read before it is written, and the origins were copied beforehand, so
            // points already moved in this loop don't affect the later ones.
            const Qx3DPoint p = pointAt(*s, i, j);
            const Qx3DPoint sum = spread.at(p);
            // Points outside the influence are neither written nor listed. A point named by the
            // caller is also missing from the result if its sum is exactly zero.
            if (sum == zero)
                continue;
            s->setControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j), p + sum);
            movedOffsets.push_back(sum);
            movedIndices.push_back(i + j * nu);
        }
    }
    offsets = std::move(movedOffsets);
    indices = std::move(movedIndices);
    update();
    if (!inChange)
        s->updateBoundingBox();
}
