#pragma once
// The two outputs of a hidden-line run.
//
// DXF: one LINE entity (layer "0") per run of consecutive visible pieces of a
// line, y turned upward (H − y), numbers in "%.10g" form, one value a line,
// lines ending in CR LF, between "0 SECTION 2 ENTITIES" and
// "0 ENDSEC 0 EOF"; no header, tables or blocks.
//
// Metafile: every visible piece, scaled by 20, goes into a planar graph;
// each face cycle of the graph becomes one closed polyline (so every piece is
// traced twice, an isolated segment out and back), interior points lying on
// the straight line between their neighbours dropped.
//
// Qt-free.

#include "view/QxHiddenLineRun.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// "%.10g" of the value, locale-independent.
std::string formatDxfNumber(double value);

class QxHiddenLineDxfWriter : public QxHiddenLineRun::PieceSink {
public:
    explicit QxHiddenLineDxfWriter(int height);
    void beginLine(int line, double startX, double startY) override;
    void piece(const QxHiddenLineRun::Piece& piece) override;
    void endLine(int line) override;
    // The whole file, end lines included.
    std::string finish();
    int entityCount() const { return entities_; }

private:
    void writeRun(double x1, double y1, double x2, double y2);
    void put(const std::string& line);

    double height_;
    std::string text_;
    int entities_ = 0;
    bool runOpen_ = false;
    // The open run holds a visible piece.
    bool runHasPiece_ = false;
    double runX_ = 0, runY_ = 0;
    double previousX_ = 0, previousY_ = 0;
};

// Collects the visible pieces, scaled to metafile units.
class QxHiddenLineSegmentCollector : public QxHiddenLineRun::PieceSink {
public:
    void beginLine(int, double, double) override {}
    void piece(const QxHiddenLineRun::Piece& piece) override;
    void endLine(int) override {}

    std::vector<std::array<double, 4>> segments;
};

// One closed integer polyline per face cycle of the segments' planar graph.
std::vector<std::vector<std::array<std::int32_t, 2>>>
hiddenLineFacePolylines(const std::vector<std::array<double, 4>>& segments);
