/*
 * Computes which parts of the feature lines can be seen, working in world space and using the
 * image only to find crossings and rays. The frame must be set first, because adding a line clips
 * it against the planes and projects it through the matrix. The phases then run in the order
 * collect, cutFiguresAgainstEachOther, splitAtCrossings, resolveVisibility: the second still adds
 * lines and builds the occluder index that the last one queries, and the third needs the complete
 * line list. Lines, projections, splits and partners are parallel arrays sharing one line number,
 * as are occluders and their figure numbers.
 */
#include "view/QxHiddenLineRun.h"

#include "commands/document/QxCommandDialogs.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxBoxTree.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxQuadTree.h"
#include "geometry/QxRayTriangle.h"
#include "view/QxHiddenLineFigures.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace {

namespace H = QxHiddenLine;

bool isFinitePoint(const Qx3DPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The text holds only ASCII digits and a slash, so widening it character by character is exact: 3
// and 10 give "3/10".
std::u16string hiddenLineCountText(int i, int n) {
    const std::string text = std::to_string(i) + "/" + std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

// Points are the same when every coordinate differs by less than 1e-7.
bool hiddenLineIsVertexOf(const Qx3DPoint& p, const Qx3DTriangle& t) {
    return p == t.getVertex0() || p == t.getVertex1() || p == t.getVertex2();
}

} // namespace

// ---- Progress ---------------------------------------------------------------------

QxHiddenLineProgress::QxHiddenLineProgress(QxCommandProgress* sink,
                                           std::function<std::int64_t()> clock)
    : sink_(sink), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    // Taken even without a sink, so items finished within the second of construction cause no
    // refresh.
    lastRefresh_ = clock_();
}

void QxHiddenLineProgress::start(const std::u16string& taskText) {
    if (!sink_)
        return;
    sink_->setTaskText(taskText);
    sink_->setProgress(0.0);
    lastRefresh_ = clock_();
}

void QxHiddenLineProgress::item(double fraction, int i, int n) {
    if (!sink_)
        return;
    const std::int64_t now = clock_();
    // Tests for a different second, not a later one, so the display keeps refreshing after the
    // system clock is set back.
    if (now == lastRefresh_)
        return;
    lastRefresh_ = now;
    sink_->setCounterText(hiddenLineCountText(i, n));
    sink_->setProgress(fraction);
}

void QxHiddenLineProgress::setBar(double fraction) {
    if (sink_)
        sink_->setProgress(fraction);
}

// ---- View frame ---------------------------------------------------------------------

QxHiddenLineRun::QxHiddenLineRun() = default;
// Defined here because the header only declares QxSpatialIndex, and destroying the unique_ptr
// needs the complete type.
QxHiddenLineRun::~QxHiddenLineRun() = default;

// Each side plane is spanned by two near corners and the far end of one of them. The corners are
// wound so that normals point out of the volume, which makes a positive distance mean outside.
// There is no far plane, so depth alone never removes a line.
void QxHiddenLineRun::setUpHiddenLineViewVolume(int width, int height,
                                                const std::array<Qx3DSegment, 4>& corners) {
    width_ = width;
    height_ = height;
    corners_ = corners;
    const Qx3DPoint& s0 = corners[0].getStart();
    const Qx3DPoint& s1 = corners[1].getStart();
    const Qx3DPoint& s2 = corners[2].getStart();
    const Qx3DPoint& s3 = corners[3].getStart();
    const Qx3DPoint& e0 = corners[0].getEnd();
    const Qx3DPoint& e1 = corners[1].getEnd();
    const Qx3DPoint& e3 = corners[3].getEnd();
    const Qx3DPoint& e2 = corners[2].getEnd();
    const std::array<Qx3DTriangle, 5> triangles{
        Qx3DTriangle(s0, s1, e0), // top
        Qx3DTriangle(s1, s3, e1), // right
        Qx3DTriangle(s3, s2, e3), // bottom
        Qx3DTriangle(s2, s0, e2), // left
        Qx3DTriangle(s0, s2, s1), // near
    };
    planes_.clear();
    for (const Qx3DTriangle& t : triangles)
        planes_.push_back({t, t.getNormal().normalized()});
}

void QxHiddenLineRun::releaseHiddenLineViewVolume() {
    planes_.clear();
    planes_.shrink_to_fit();
}

void QxHiddenLineRun::setWorldToScreen(const double matrix[16]) {
    std::copy(matrix, matrix + 16, matrix_);
}

// The corner order here has to match the one that both the plane triangles and getViewPickLine
// rely on.
void QxHiddenLineRun::setUpFromCamera(const QxCamera& camera, int width, int height) {
    const double w = width;
    const double h = height;
    setUpHiddenLineViewVolume(width, height,
                              {camera.getScreenLine(0, 0), camera.getScreenLine(w, 0),
                               camera.getScreenLine(0, h), camera.getScreenLine(w, h)});
    Qx3DTMatrix m;
    camera.getWorldToScreenMatrix(m);
    setWorldToScreen(m.data());
}

// Cuts the segment against one plane after another, each test using what the earlier cuts left.
// Once the planes are released there is nothing to test against, and any finite segment passes
// unchanged.
bool QxHiddenLineRun::clipToHiddenLineViewVolume(Qx3DSegment& segment) const {
    // A segment with a NaN or infinite coordinate has no place in the view;
    // no plane test would catch it.
    if (!isFinitePoint(segment.getStart()) || !isFinitePoint(segment.getEnd()))
        return false;
    // Cut points are computed on the segment as handed in, so the rounding of one cut does not
    // carry over into the next.
    const Qx3DSegment handedIn = segment;
    const Qx3DPoint direction = handedIn.getDirection();
    // Near, left, bottom, right, top.
    for (int k = static_cast<int>(planes_.size()) - 1; k >= 0; --k) {
        const Plane& plane = planes_[static_cast<std::size_t>(k)];
        const double d1 = pointToTrianglePlaneDistance(plane.triangle, segment.getStart());
        const double d2 = pointToTrianglePlaneDistance(plane.triangle, segment.getEnd());
        // Both ends are outside the same plane, so nothing in between can be inside.
        if (d1 > 0 && d2 > 0)
            return false;
        Qx3DPoint cut;
        if (d1 * d2 < 0 && segmentTrianglePlaneIntersectionStrict(handedIn, cut, plane.triangle)) {
            // A direction against the outward normal means the segment enters here and its start
            // is the outside end. With d1 = 3 and d2 = -1 the start moves to the cut; with d1 = -1
            // and d2 = 3 the end does.
            if (Qx3DPoint::dot(plane.unitNormal, direction) < 0)
                segment.setStart(cut);
            else
                segment.setEnd(cut);
        }
    }
    return true;
}

bool QxHiddenLineRun::addHiddenLineSegment(const Qx3DSegment& segment) {
    Qx3DSegment clipped = segment;
    if (!clipToHiddenLineViewVolume(clipped))
        return false;
    const Qx3DPoint a = projectToScreen(clipped.getStart());
    const Qx3DPoint b = projectToScreen(clipped.getEnd());
    // A point whose w is zero projects to infinity or NaN. Such a line is refused before anything
    // is stored, since its coordinates would spoil the bounds of the quadtree in splitAtCrossings.
    if (!isFinitePoint(a) || !isFinitePoint(b))
        return false;
    // These arrays must grow together, including the empty split and partner lists, because later
    // phases index all of them by the same line number.
    lines_.push_back(clipped);
    startX_.push_back(a.x);
    startY_.push_back(a.y);
    endX_.push_back(b.x);
    endY_.push_back(b.y);
    splits_.emplace_back();
    partners_.emplace_back();
    return true;
}

void QxHiddenLineRun::addOccluder(const Qx3DTriangle& triangle, int figureIndex) {
    occluders_.push_back(triangle);
    occluderFigures_.push_back(figureIndex);
}

// Skips the third matrix row, since image depth is not used, and returns z as 0. The division by w
// is what makes equal steps along a 3D line unequal in the image.
Qx3DPoint QxHiddenLineRun::projectToScreen(const Qx3DPoint& p) const {
    const double* m = matrix_;
    const double w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
    const double x = (m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]) / w;
    const double y = (m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7]) / w;
    return {x, y, 0.0};
}

// Blends the near and the far corner points separately, first across and then down. In an 800 by
// 600 view the position (400, 150) gives u = 0.5 and v = 0.25. A view of zero width or height uses
// 0 for that fraction instead of dividing by zero.
Qx3DSegment QxHiddenLineRun::getViewPickLine(double x, double y) const {
    const double u = width_ != 0 ? x / width_ : 0.0;
    const double v = height_ != 0 ? y / height_ : 0.0;
    const auto blend = [u, v](const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2,
                              const Qx3DPoint& p3) {
        const Qx3DPoint top = p0 + (p1 - p0) * u;
        const Qx3DPoint bottom = p2 + (p3 - p2) * u;
        return top + (bottom - top) * v;
    };
    return {blend(corners_[0].getStart(), corners_[1].getStart(), corners_[2].getStart(),
                  corners_[3].getStart()),
            blend(corners_[0].getEnd(), corners_[1].getEnd(), corners_[2].getEnd(),
                  corners_[3].getEnd())};
}

// Projects the point and takes the pick line through that pixel, so the direction starts on the
// near face of the view volume and also holds for a parallel projection.
Qx3DPoint QxHiddenLineRun::viewDirectionAt(const Qx3DPoint& point) const {
    const Qx3DPoint image = projectToScreen(point);
    const Qx3DSegment pick = getViewPickLine(image.x, image.y);
    return (point - pick.getStart()).normalized();
}

// ---- Phase 1 ------------------------------------------------------------------------

void QxHiddenLineRun::collect(const std::vector<QxModelFigure*>& figures,
                              QxHiddenLineProgress& progress) {
    const int n = static_cast<int>(figures.size());
    for (int i = 0; i < n; ++i) {
        // The number passed on is the position in the full list, hidden and null entries counted,
        // so it identifies the figure whatever was skipped.
        const QxModelFigure* figure = figures[static_cast<std::size_t>(i)];
        if (figure == nullptr || !figure->isVisible())
            continue;
        addHiddenLineFigure(*figure, i, *this);
        progress.item(0.2 * i / n, i, n);
    }
    progress.setBar(0.2);
}

// ---- Phase 2 ------------------------------------------------------------------------

void QxHiddenLineRun::buildOccluderIndex() {
    // With no occluders the index stays null, which hiddenByOccluders reads as nothing being
    // hidden.
    occluderIndex_.reset();
    const std::size_t n = occluders_.size();
    if (n == 0)
        return;
    std::vector<float> maxX(n), maxY(n), maxZ(n), minX(n), minY(n), minZ(n);
    std::vector<int> numbers(n);
    // Starts inside out, with the maxima at the low bound and the minima at the high one, so the
    // first triangle replaces all six values. Maxima come first in these boxes.
    double box[6] = {-H::farBound, -H::farBound, -H::farBound,
                     H::farBound,  H::farBound,  H::farBound};
    for (std::size_t i = 0; i < n; ++i) {
        double b[6];
        occluders_[i].getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        for (int k = 0; k < 3; ++k) {
            box[k] = std::max(box[k], b[k]);
            box[k + 3] = std::min(box[k + 3], b[k + 3]);
        }
        // Single precision, rounded outwards so that no face is lost to the
        // rounding of its own box.
        maxX[i] = std::nextafter(static_cast<float>(b[0]), std::numeric_limits<float>::max());
        maxY[i] = std::nextafter(static_cast<float>(b[1]), std::numeric_limits<float>::max());
        maxZ[i] = std::nextafter(static_cast<float>(b[2]), std::numeric_limits<float>::max());
        minX[i] = std::nextafter(static_cast<float>(b[3]), -std::numeric_limits<float>::max());
        minY[i] = std::nextafter(static_cast<float>(b[4]), -std::numeric_limits<float>::max());
        minZ[i] = std::nextafter(static_cast<float>(b[5]), -std::numeric_limits<float>::max());
        numbers[i] = static_cast<int>(i);
    }
    auto tree = std::make_unique<QxBoxTree<int>>(
        static_cast<float>(box[0]), static_cast<float>(box[1]), static_cast<float>(box[2]),
        static_cast<float>(box[3]), static_cast<float>(box[4]), static_cast<float>(box[5]));
    tree->build(maxX, maxY, maxZ, minX, minY, minZ, numbers);
    occluderIndex_ = std::move(tree);
}

void QxHiddenLineRun::cutFiguresAgainstEachOther(QxHiddenLineProgress& progress) {
    // With no occluders the index is null, but the loop below then has no rounds and never touches
    // it.
    buildOccluderIndex();
    const int n = static_cast<int>(occluders_.size());
    std::vector<int> candidates;
    for (int i = 0; i < n; ++i) {
        const Qx3DTriangle& t = occluders_[static_cast<std::size_t>(i)];
        const int figureI = occluderFigures_[static_cast<std::size_t>(i)];
        double b[6];
        t.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        candidates.clear();
        occluderIndex_->queryBox(
            candidates,
            QxFloatBox{static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
                       static_cast<float>(b[3]), static_cast<float>(b[4]), static_cast<float>(b[5])},
            2);
        for (const int j : candidates) {
            // Handles a pair of triangles from one side only and skips pairs within one figure.
            // For figures 0 and 2 the cut is made when i belongs to figure 0, and the same pair
            // met from figure 2 is passed over.
            if (figureI >= occluderFigures_[static_cast<std::size_t>(j)])
                continue;
            const Qx3DTriangle& u = occluders_[static_cast<std::size_t>(j)];
            Qx3DSegment cut;
            if (!intersectTriangles(t, u, cut))
                continue;
            const Qx3DPoint& a = cut.getStart();
            const Qx3DPoint& e = cut.getEnd();
            // A cut with both ends on vertices of the same triangle runs along an edge of that
            // triangle, and one with equal ends has no length. Neither is a new line where the
            // surfaces pass through each other.
            if ((hiddenLineIsVertexOf(a, t) && hiddenLineIsVertexOf(e, t)) ||
                (hiddenLineIsVertexOf(a, u) && hiddenLineIsVertexOf(e, u)) || a == e)
                continue;
            addHiddenLineSegment(cut);
        }
        progress.item(0.2 + 0.2 * i / n, i, n);
    }
    progress.setBar(0.4);
    // Clipping is finished at this point. A line added later would no longer be cut to the view.
    releaseHiddenLineViewVolume();
}

// ---- Phase 3 ------------------------------------------------------------------------

void QxHiddenLineRun::splitAtCrossings(QxHiddenLineProgress& progress) {
    const int n = static_cast<int>(lines_.size());
    // The maximum and minimum searches below are dereferenced directly, which an empty list would
    // not allow.
    if (n == 0) {
        progress.setBar(0.6);
        return;
    }
    std::vector<float> maxX(lines_.size()), maxY(lines_.size()), minX(lines_.size()),
        minY(lines_.size());
    std::vector<int> numbers(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        maxX[i] = static_cast<float>(std::max(startX_[i], endX_[i]));
        maxY[i] = static_cast<float>(std::max(startY_[i], endY_[i]));
        minX[i] = static_cast<float>(std::min(startX_[i], endX_[i]));
        minY[i] = static_cast<float>(std::min(startY_[i], endY_[i]));
        numbers[i] = static_cast<int>(i);
    }
    const float boxMaxX = *std::max_element(maxX.begin(), maxX.end());
    const float boxMaxY = *std::max_element(maxY.begin(), maxY.end());
    const float boxMinX = *std::min_element(minX.begin(), minX.end());
    const float boxMinY = *std::min_element(minY.begin(), minY.end());
    QxQuadTree<int> tree(boxMaxX, boxMaxY, boxMinX, boxMinY);
    tree.build(maxX, maxY, minX, minY, numbers);

    // Splits line k at its image point (x, y) when the point of its 3D line
    // nearest to the pick line there lies strictly inside.
    const auto split = [this](int k, int other, double x, double y) {
        // The image fraction cannot be used as the 3D parameter under perspective. For a line
        // running from depth 1 to depth 3, the middle of its image lies at parameter 0.25, so the
        // parameter is found by going back through the pick line.
        const Qx3DSegment pick = getViewPickLine(x, y);
        double s = 0;
        double sPick = 0;
        if (!closestParametersOfLines(lines_[static_cast<std::size_t>(k)], pick, s, sPick))
            return;
        // Cuts at the very ends are left out, as they would only produce pieces too short for
        // resolveVisibility to keep.
        if (s > H::tolerance && s < H::upperParameter) {
            splits_[static_cast<std::size_t>(k)].push_back(s);
            partners_[static_cast<std::size_t>(k)].push_back(other);
        }
    };
    // One of the two lines being crossed inside is enough. Where a line ends on the middle of
    // another, ti = 0.5 and tv = 0, and split then cuts only the one crossed in its middle.
    const auto inside = [](double t) { return t >= H::tolerance && t <= H::upperParameter; };

    std::vector<int> near;
    for (int i = 0; i < n; ++i) {
        const auto si = static_cast<std::size_t>(i);
        near.clear();
        tree.query(near, maxX[si], maxY[si], minX[si], minY[si], 2);
        for (const int v : near) {
            if (v == i)
                continue;
            const auto sv = static_cast<std::size_t>(v);
            const std::vector<int>& partners = partners_[sv];
            // The quadtree reports a pair from both sides; this skips the second visit when line v
            // was already split by line i. If only line i was split the first time, the crossing
            // is worked out again and i receives nearly the same parameter twice, leaving a tiny
            // interval that resolveVisibility skips.
            if (std::find(partners.begin(), partners.end(), i) != partners.end())
                continue;
            double ti = 0;
            double tv = 0;
            if (!intersect2DSegments(startX_[si], startY_[si], endX_[si], endY_[si], startX_[sv],
                                     startY_[sv], endX_[sv], endY_[sv], ti, tv))
                continue;
            if (!inside(ti) && !inside(tv))
                continue;
            // Each line gets the crossing point computed from its own image ends and its own
            // fraction.
            split(i, v, startX_[si] + (endX_[si] - startX_[si]) * ti,
                  startY_[si] + (endY_[si] - startY_[si]) * ti);
            split(v, i, startX_[sv] + (endX_[sv] - startX_[sv]) * tv,
                  startY_[sv] + (endY_[sv] - startY_[sv]) * tv);
        }
        progress.item(0.4 + 0.2 * i / n, i, n);
    }
    progress.setBar(0.6);
}

// ---- Phase 4 ------------------------------------------------------------------------

bool QxHiddenLineRun::hiddenByOccluders(const Qx3DPoint& origin, const Qx3DPoint& point) const {
    if (!occluderIndex_)
        return false;
    // Workers of the parallel loop in resolveVisibility call this method, so each thread keeps its
    // own scratch list, reused from ray to ray.
    thread_local std::vector<int> along;
    along.clear();
    // The single-precision query only gathers candidates; the decision is made below in double
    // precision.
    if (!occluderIndex_->querySegment(along, static_cast<float>(origin.x),
                                      static_cast<float>(origin.y), static_cast<float>(origin.z),
                                      static_cast<float>(point.x), static_cast<float>(point.y),
                                      static_cast<float>(point.z), 2))
        return false;
    // Left unnormalised so that distances are fractions of the way to the point: 0 is the viewer's
    // end and 1 the point itself. An occluder at 0.5 hides it, while the face the line lies on
    // comes out at about 1 and fails the upper limit.
    const Qx3DPoint direction = point - origin;
    for (const int k : along) {
        const Qx3DTriangle& t = occluders_[static_cast<std::size_t>(k)];
        double distance = 0;
        double u = 0;
        double v = 0;
        if (!intersectRayTriangle(t.getVertex0(), t.getVertex1(), t.getVertex2(), direction, origin,
                                  distance, u, v))
            continue;
        // The barycentric bounds reach slightly beyond the triangle, so a ray through the edge
        // shared by two faces does not slip between them.
        if (distance >= 0 && u > H::rayLower && u < H::rayUpper && v > H::rayLower &&
            v < H::rayUpper && u + v < H::rayUpper && distance < H::rayDistance)
            return true;
    }
    return false;
}

// Tests each interval between neighbouring parameters once, at its middle. That is enough because
// splitAtCrossings has cut the lines where others cross them in the image, which is where
// visibility is expected to change. The split lists are consumed, so a second call would treat
// each line as unsplit.
void QxHiddenLineRun::resolveVisibility(PieceSink& sink, QxHiddenLineProgress& progress) {
    // The ray tests of a block of lines run in parallel; the pieces then go to
    // the sink one line after another, in line order, with the progress.
    const int n = static_cast<int>(lines_.size());
    // Bounds the scratch memory, which is reused from block to block: 5000 lines run as blocks of
    // 2048, 2048 and 904.
    constexpr int blockLines = 2048;
    std::vector<std::vector<double>> parameters(static_cast<std::size_t>(std::min(n, blockLines)));
    std::vector<std::vector<char>> hidden(parameters.size());
    for (int first = 0; first < n; first += blockLines) {
        const int last = std::min(n, first + blockLines);
        // A worker writes only to the entries of its own line, so the loop needs no lock. Anything
        // added here must keep to that.
        QxParallelFor::each(last - first, true, [&](int offset) {
            const int i = first + offset;
            const auto si = static_cast<std::size_t>(i);
            std::vector<double>& bounds = parameters[static_cast<std::size_t>(i - first)];
            std::vector<char>& pieceHidden = hidden[static_cast<std::size_t>(i - first)];
            bounds.clear();
            bounds.push_back(0.0);
            bounds.insert(bounds.end(), splits_[si].begin(), splits_[si].end());
            bounds.push_back(1.0);
            // Splits are stored in the order they were found. With 0.7 and 0.2 the sorted bounds
            // are 0, 0.2, 0.7 and 1, which gives three pieces.
            std::sort(bounds.begin(), bounds.end());
            // Swapping with an empty vector gives the memory back, whereas clear would keep the
            // capacity.
            std::vector<double>().swap(splits_[si]);
            std::vector<int>().swap(partners_[si]);

            const Qx3DSegment& line = lines_[si];
            const Qx3DPoint start = line.getStart();
            const Qx3DPoint delta = line.getDirection();
            pieceHidden.assign(bounds.size(), 0);
            for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
                const double a = bounds[k];
                const double b = bounds[k + 1];
                // The loop that feeds the sink must skip by this same test, because an interval
                // skipped here keeps its initial 0 and would be taken as visible.
                if (b - a < H::tolerance)
                    continue;
                const Qx3DPoint middle = start + delta * ((a + b) / 2);
                const Qx3DPoint image = projectToScreen(middle);
                // The ray starts on the near face of the view volume, so whatever lies in front of
                // that face hides nothing.
                const Qx3DPoint origin = getViewPickLine(image.x, image.y).getStart();
                pieceHidden[k] = hiddenByOccluders(origin, middle) ? 1 : 0;
            }
        });
        // Runs on the calling thread once the block is done, so sinks need no locking and may keep
        // state from one piece to the next.
        for (int i = first; i < last; ++i) {
            const auto si = static_cast<std::size_t>(i);
            const std::vector<double>& bounds = parameters[static_cast<std::size_t>(i - first)];
            const std::vector<char>& pieceHidden = hidden[static_cast<std::size_t>(i - first)];
            const Qx3DSegment& line = lines_[si];
            const Qx3DPoint start = line.getStart();
            const Qx3DPoint delta = line.getDirection();
            double previousX = startX_[si];
            double previousY = startY_[si];
            sink.beginLine(i, previousX, previousY);
            for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
                const double a = bounds[k];
                const double b = bounds[k + 1];
                // The previous point stays put when an interval is skipped, so no gap appears.
                // With bounds 0, 0.4, 0.40001 and 1, the last piece is drawn from the image of 0.4
                // to the end.
                if (b - a < H::tolerance)
                    continue;
                Piece piece;
                piece.line = i;
                piece.first = k == 0;
                piece.visible = pieceHidden[k] == 0;
                // The bounds are parameters along the 3D line, so the end is projected from there
                // and not interpolated between the stored image ends.
                const Qx3DPoint q = projectToScreen(start + delta * b);
                piece.fromX = previousX;
                piece.fromY = previousY;
                piece.toX = q.x;
                piece.toY = q.y;
                sink.piece(piece);
                previousX = q.x;
                previousY = q.y;
            }
            sink.endLine(i);
            progress.item(0.6 + 0.4 * i / n, i, n);
        }
    }
}
