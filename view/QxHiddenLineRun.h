#pragma once
// One run of the hidden-line image: the view volume of the primary view, the
// feature lines clipped to it with their projections, the occluding
// triangles, and the four phases that turn them into visible pieces in view
// pixels (x to the right, y downward, origin at the top-left corner).
//
//   1. collection: every visible figure adds its lines and occluders
//      (QxHiddenLineFigures.h);
//   2. the lines where different figures cut through each other;
//   3. the crossings of the lines in the image split them;
//   4. every piece is tested with one ray from the viewer against the
//      occluders along it and handed, visible or hidden, to a piece sink.
//
// Everything lives for one run; nothing here touches the document or the
// views. Qt-free.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QxCamera;
class QxCommandProgress;
class QxModelFigure;
template <typename Payload> class QxSpatialIndex;

namespace QxHiddenLine {
inline constexpr double tolerance = 5e-5;
inline constexpr double farBound = 9999999999.0;
inline constexpr double upperParameter = 0.99995;
// Metafile logical units per view pixel.
inline constexpr int metafileScale = 20;
// Bounds of the visibility ray test: barycentric lower and upper bound and
// the largest distance (along the ray to the piece) that hides.
inline constexpr double rayLower = -1e-7;
inline constexpr double rayUpper = 1.0000001;
inline constexpr double rayDistance = 0.9999999;
} // namespace QxHiddenLine

// Progress of the run: "%d/%d" counts and the bar, refreshed at most once per
// whole second of calendar time. The clock gives whole seconds; tests pass a
// scripted one.
class QxHiddenLineProgress {
public:
    explicit QxHiddenLineProgress(QxCommandProgress* sink,
                                  std::function<std::int64_t()> clock = {});
    // Sets the task text and shows the window at 0.
    void start(const std::u16string& taskText);
    // After item i of n: refreshed only when the clock has advanced since the
    // last refresh.
    void item(double fraction, int i, int n);
    // The bar at the end of a phase, always.
    void setBar(double fraction);

private:
    QxCommandProgress* sink_;
    std::function<std::int64_t()> clock_;
    std::int64_t lastRefresh_ = 0;
};

class QxHiddenLineRun {
public:
    QxHiddenLineRun();
    ~QxHiddenLineRun();
    QxHiddenLineRun(const QxHiddenLineRun&) = delete;
    QxHiddenLineRun& operator=(const QxHiddenLineRun&) = delete;

    // ---- View frame ----
    // W, H and the four corner pick lines in the order top-left, top-right,
    // bottom-left, bottom-right; builds the five planes of the view volume.
    void setUpHiddenLineViewVolume(int width, int height, const std::array<Qx3DSegment, 4>& corners);
    void releaseHiddenLineViewVolume();
    // Row-major world-to-screen matrix.
    void setWorldToScreen(const double matrix[16]);
    // The frame of the camera's client area width × height: its corner pick
    // lines and its matrix.
    void setUpFromCamera(const QxCamera& camera, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Clips the segment to the view volume in place; false when nothing of it
    // is inside.
    bool clipToHiddenLineViewVolume(Qx3DSegment& segment) const;
    // Appends a clipped copy with its projection; false when nothing is left.
    bool addHiddenLineSegment(const Qx3DSegment& segment);
    void addOccluder(const Qx3DTriangle& triangle, int figureIndex);
    // View pixel of a world point.
    Qx3DPoint projectToScreen(const Qx3DPoint& point) const;
    // The pick line through view position (x, y), blended from the corners.
    Qx3DSegment getViewPickLine(double x, double y) const;
    // Normalised direction from the viewer to `point` (zero when degenerate).
    Qx3DPoint viewDirectionAt(const Qx3DPoint& point) const;

    // ---- Phases ----
    struct Piece {
        int line = 0;
        // Between the line's first two parameters.
        bool first = false;
        bool visible = true;
        // From the previous point to the end of the piece, in view pixels.
        double fromX = 0, fromY = 0, toX = 0, toY = 0;
    };
    // Called once per line before its pieces, and once per piece.
    struct PieceSink {
        virtual ~PieceSink() = default;
        virtual void beginLine(int line, double startX, double startY) = 0;
        virtual void piece(const Piece& piece) = 0;
        virtual void endLine(int line) = 0;
    };

    // Phase 1 over the document's figure list (visible figures only).
    void collect(const std::vector<QxModelFigure*>& figures, QxHiddenLineProgress& progress);
    // Phase 2; releases the view volume at its end.
    void cutFiguresAgainstEachOther(QxHiddenLineProgress& progress);
    // Phase 3.
    void splitAtCrossings(QxHiddenLineProgress& progress);
    // Phase 4; the split and partner lists are freed.
    void resolveVisibility(PieceSink& sink, QxHiddenLineProgress& progress);

    // ---- Read access (tests, benchmarks) ----
    std::size_t lineCount() const { return lines_.size(); }
    const Qx3DSegment& line(std::size_t i) const { return lines_[i]; }
    const std::vector<double>& splits(std::size_t i) const { return splits_[i]; }
    std::size_t occluderCount() const { return occluders_.size(); }
    const Qx3DTriangle& occluder(std::size_t i) const { return occluders_[i]; }
    int occluderFigure(std::size_t i) const { return occluderFigures_[i]; }
    // Projected start (x, y) and end of line i.
    std::array<double, 4> projected(std::size_t i) const {
        return {startX_[i], startY_[i], endX_[i], endY_[i]};
    }

private:
    struct Plane {
        Qx3DTriangle triangle;
        Qx3DPoint unitNormal;
    };
    bool hiddenByOccluders(const Qx3DPoint& origin, const Qx3DPoint& point) const;
    void buildOccluderIndex();

    int width_ = 0;
    int height_ = 0;
    std::array<Qx3DSegment, 4> corners_;
    double matrix_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // top, right, bottom, left, near; empty when released.
    std::vector<Plane> planes_;

    std::vector<Qx3DSegment> lines_;
    std::vector<double> startX_, startY_, endX_, endY_;
    std::vector<std::vector<double>> splits_;
    std::vector<std::vector<int>> partners_;

    std::vector<Qx3DTriangle> occluders_;
    std::vector<int> occluderFigures_;
    std::unique_ptr<QxSpatialIndex<int>> occluderIndex_;
};
