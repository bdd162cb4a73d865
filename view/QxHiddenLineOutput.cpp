/*
 * Turns the pieces handed out by a hidden-line run into DXF text or into closed metafile
 * polylines. The DXF writer keeps an open run between calls, so visible pieces that follow one
 * another become a single LINE, written when a hidden piece or the end of the line closes the run.
 * It needs beginLine, the pieces in order and endLine for a line, and finish once after the last
 * line. The collector only gathers scaled segments, which hiddenLineFacePolylines then joins
 * through one planar map.
 */
#include "view/QxHiddenLineOutput.h"

#include "geometry/QxGeometricQueries.h"
#include "geometry/QxMeshTopology2D.h"
#include "geometry/QxPlanarMap.h"

#include <charconv>
#include <cmath>

// Ten significant digits, trailing zeros dropped: 0.5 gives "0.5" and 12345678901 gives
// "1.23456789e+10". The result is far shorter than the 64 characters of the buffer.
std::string formatDxfNumber(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    return std::string(buffer, result.ptr);
}

// ---- DXF ----------------------------------------------------------------------------

QxHiddenLineDxfWriter::QxHiddenLineDxfWriter(int height) : height_(height) {
    for (const char* line : {"0", "SECTION", "2", "ENTITIES"})
        put(line);
}

void QxHiddenLineDxfWriter::put(const std::string& line) {
    text_ += line;
    text_ += "\r\n";
}

void QxHiddenLineDxfWriter::writeRun(double x1, double y1, double x2, double y2) {
    put("0");
    put("LINE");
    put("8");
    put("0");
    put("10");
    put(formatDxfNumber(x1));
    put("20");
    // With a height of 600, a view y of 100 is written as 500.
    put(formatDxfNumber(height_ - y1));
    put("30");
    put("0");
    put("11");
    put(formatDxfNumber(x2));
    put("21");
    put(formatDxfNumber(height_ - y2));
    put("31");
    put("0");
    ++entities_;
}

void QxHiddenLineDxfWriter::beginLine(int, double startX, double startY) {
    runOpen_ = true;
    runHasPiece_ = false;
    runX_ = previousX_ = startX;
    runY_ = previousY_ = startY;
}

// Visible pieces 0-10 and 10-20, hidden 20-30, then visible 30-40 give two entities, 0-20 and
// 30-40.
void QxHiddenLineDxfWriter::piece(const QxHiddenLineRun::Piece& piece) {
    if (piece.visible) {
        if (!runOpen_) {
            runOpen_ = true;
            runX_ = previousX_;
            runY_ = previousY_;
        }
        runHasPiece_ = true;
    } else if (runOpen_) {
        // A run holding no visible piece (the line starts hidden) is empty.
        if (runHasPiece_)
            writeRun(runX_, runY_, previousX_, previousY_);
        runOpen_ = false;
        runHasPiece_ = false;
    }
    // Hidden pieces move the previous point too, because the next visible run starts where they
    // end.
    previousX_ = piece.toX;
    previousY_ = piece.toY;
}

void QxHiddenLineDxfWriter::endLine(int) {
    if (runOpen_ && runHasPiece_)
        writeRun(runX_, runY_, previousX_, previousY_);
    runOpen_ = false;
    runHasPiece_ = false;
}

std::string QxHiddenLineDxfWriter::finish() {
    for (const char* line : {"0", "ENDSEC", "0", "EOF"})
        put(line);
    // Moves the text out, so nothing can be added or fetched afterwards.
    return std::move(text_);
}

// ---- Metafile polylines -------------------------------------------------------------------

void QxHiddenLineSegmentCollector::piece(const QxHiddenLineRun::Piece& piece) {
    if (!piece.visible)
        return;
    // The range test below is written as a negated "less than" so that NaN, which fails any
    // comparison, is dropped as well.
    const double s = QxHiddenLine::metafileScale;
    const std::array<double, 4> scaled{s * piece.fromX, s * piece.fromY, s * piece.toX,
                                       s * piece.toY};
    // Metafile coordinates are 32-bit: a piece beyond them has no place.
    for (double v : scaled)
        if (!(std::fabs(v) < 2147483647.0))
            return;
    segments.push_back(scaled);
}

std::vector<std::vector<std::array<std::int32_t, 2>>>
hiddenLineFacePolylines(const std::vector<std::array<double, 4>>& segments) {
    std::vector<std::vector<std::array<std::int32_t, 2>>> polylines;
    std::vector<Qx2DVector> starts;
    std::vector<Qx2DVector> ends;
    starts.reserve(segments.size());
    ends.reserve(segments.size());
    for (const auto& s : segments) {
        starts.emplace_back(s[0], s[1]);
        ends.emplace_back(s[2], s[3]);
    }
    QxMeshTopology2D map;
    if (segments.empty() || !buildPlanarMap(map, starts, ends))
        return polylines;
    std::vector<Qx2DVector> points;
    collectPlanarMapPoints(map, points);
    std::vector<std::vector<std::int32_t>> faces;
    collectPlanarMapFaces(map, faces);

    // Rounds to the nearest unit with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
    const auto toPoint = [](const Qx2DVector& v) {
        return std::array<std::int32_t, 2>{static_cast<std::int32_t>(std::floor(v.x + 0.5)),
                                           static_cast<std::int32_t>(std::floor(v.y + 0.5))};
    };
    const auto at = [&points](std::int32_t k) {
        const Qx2DVector& v = points[static_cast<std::size_t>(k)];
        return Qx3DPoint(v.x, v.y, 0.0);
    };
    for (const std::vector<std::int32_t>& face : faces) {
        if (face.empty())
            continue;
        std::vector<std::int32_t> cycle = face;
        cycle.push_back(face.front());
        std::vector<std::array<std::int32_t, 2>> polyline;
        Qx3DPoint last = at(cycle.front());
        polyline.push_back(toPoint(points[static_cast<std::size_t>(cycle.front())]));
        // The first and last entries of the cycle are the same point and stay, which keeps the
        // polyline closed.
        for (std::size_t k = 1; k + 1 < cycle.size(); ++k) {
            const Qx3DPoint here = at(cycle[k]);
            if (isPointOnSegment(Qx3DSegment(last, at(cycle[k + 1])), here))
                continue;
            polyline.push_back(toPoint(points[static_cast<std::size_t>(cycle[k])]));
            // Moves only to kept points, so a chain of points on one straight edge is measured
            // from its last corner.
            last = here;
        }
        polyline.push_back(toPoint(points[static_cast<std::size_t>(cycle.back())]));
        polylines.push_back(std::move(polyline));
    }
    return polylines;
}
