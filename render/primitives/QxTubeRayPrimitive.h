#pragma once
// One straight piece of the tube a polyline, curve or arc renders as: a round
// tube of the figure's radius around the segment, cut at each end by a plane.
// At a free end the plane is square to the segment and closed by a flat cap;
// at a joint it is the plane the neighbouring piece is cut by, so that pieces
// meet without gap or overlap. Shading normals may turn towards the joint
// planes so that a bent tube looks smooth. The segment is copied (in single
// precision) when the piece is made; later edits of the figure do not reach
// it. The nearest walks file the piece by the box of its cut planes'
// ellipses (its convex hull's), a joint that turns nearly back by the
// capsules of its segment and of its long spike in a few parts
// (addRayPieces); its own box and capsule still cover the slanted cuts.
//
// Layout. The class is line-aligned and everything a ray test reads lies on
// its first two lines (the segment's line and length, the cut planes' normals
// and offsets; the segment's vector and squared length are worked out again
// from its float ends, to the same bits). The scene build settles the piece:
// it then keeps the figure's material, so that the test reads nothing
// outside those lines, and its capsule names the second line as the first
// read, so that the walks start loading both lines with the piece.

#include "geometry/Qx3DSegment.h"
#include "render/primitives/QxFigureRayPrimitive.h"

class QxModelFigure;

// Which ends blend their shading normal with the neighbour.
enum QxTubeEndStyle : std::uint8_t {
    kTubeBlendNone = 0,
    kTubeBlendStart = 1,
    kTubeBlendEnd = 2,
    kTubeBlendBoth = 3,
};

class alignas(64) QxTubeRayPrimitive : public QxFigureRayPrimitive {
public:
    // startDirection / endDirection: unit outward normals of the cut planes
    // (through the start and through the end). The figure is not owned.
    QxTubeRayPrimitive(const Qx3DPoint& startDirection, QxModelFigure& figure,
                       const Qx3DSegment& segment, float radius, bool startFree, bool endFree,
                       const Qx3DPoint& endDirection, std::uint8_t endStyle);

    // Nothing changes.
    bool transform(const Qx3DTMatrix&) override { return false; }
    // Copies the figure's material: the tests read the copy from now on.
    void settle() override;
    // The segment lengthened to cover the slanted cuts, grown by the radius.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return true; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    QxMaterial* getMaterial() const override;
    // The capsule of the radius around the segment lengthened to cover the
    // slanted cuts (as the box is); none for a piece of no length or a cut
    // within 1e-6 of along the segment. Once settled its first read is the
    // piece's second line.
    QxRayShape getRayShape() const override;
    bool stopsLightAtEveryCrossing() const override;
    // The piece within the box of its two cut planes' ellipses (its
    // convex hull's; at a free end the box of the cap's sphere), tighter
    // than getBoundingBox at a slanted cut. A joint's cut that leans far
    // from square grows a long thin spike past the joint: then the capsule
    // of the segment lengthened only by the cuts that lean little, and the
    // spikes' own capsules, a few to each. Each piece's box is its
    // capsule's within that box. None where getRayShape states no capsule.
    void addRayPieces(std::vector<QxRayPiece>& pieces) const override;

    QxModelFigure& getFigure() const { return *figure; }
    Qx3DPoint getStart() const { return {start[0], start[1], start[2]}; }
    Qx3DPoint getEnd() const { return {end[0], end[1], end[2]}; }
    Qx3DPoint getStartDirection() const {
        return {startDirection[0], startDirection[1], startDirection[2]};
    }
    Qx3DPoint getEndDirection() const {
        return {endDirection[0], endDirection[1], endDirection[2]};
    }
    bool isStartFree() const { return startFree; }
    bool isEndFree() const { return endFree; }
    std::uint8_t getEndStyle() const { return endStyle; }
    float getRadius() const { return radius; }

    // The blended shading normal at a wall point from its unit radial normal.
    Qx3DPoint blendedNormal(const Qx3DPoint& hit, const Qx3DPoint& radial) const;

    // The piece as plain values for one ray test (defined beside the tests).
    struct Geometry;

protected:
    QxRecordHeadSource recordHead() const override;

private:
    // The segment lengthened at each end to cover the cut there.
    void coveredSegment(Qx3DPoint& a, Qx3DPoint& b) const;
    // The piece's values for a ray test.
    Geometry geometry() const;
    // The material the tests use: the settled copy, or the figure's.
    inline QxMaterial* hitMaterial() const;

    // The first line: the figure, the segment's ends, the squared radius,
    // the ends' kinds, whether settled, the settled material and the
    // segment's length (worked out once, as each ray test would).
    QxModelFigure* figure;
    float start[3];
    float end[3];
    float radiusSquared;
    bool startFree;
    bool endFree;
    std::uint8_t endStyle;
    bool settled = false;
    QxMaterial* settledMaterial = nullptr;
    double segmentLength;
    // The second: the cut planes' normals and offsets (minus each
    // plane's normal dotted with its end).
    double startDirection[3];
    double endDirection[3];
    double startOffset;
    double endOffset;
    // Read by no ray test.
    float radius;
};
