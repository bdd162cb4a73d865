#pragma once
// The tables behind the metaball figure records (used by
// QxMetaballFigureRecords.cpp). A record's values travel through
// QxMetaRecordValues, which holds them as the file does (32-bit floats); one
// QxRecordField table per kind lists its sub-chunks in file order, so the
// writer's order and the reader's tags come from one place. Each kind also
// says how its values are taken from a figure, how a figure is built from
// them and how the warp size follows from them.

#include "document/QxCurveBlock.h"
#include "document/QxRecordFieldTable.h"
#include "metaball/QxMetaColour8.h"
#include "metaball/QxMetaFigure.h"
#include "metaball/QxMetaWarp.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

// Every value a metaball record may carry. The defaults stand in for a
// sub-chunk a record lacks.
struct QxMetaRecordValues {
    using Triple = std::array<float, 3>;

    Triple centre{0.0f, 0.0f, 0.0f};  // the segment's vertex 0
    Triple vertex1{0.0f, 0.0f, 0.0f}; // the segment's vertex 1
    float weight = 1.0f;
    float softness = 1.0f;
    // Ball, cylinder and cone radius; the segment's radius at vertex 0; the
    // torus's first radius.
    float radius = 1.0f;
    // The segment's radius at vertex 1; the torus's second radius.
    float secondRadius = 0.5f;
    // Super-ellipsoid radii, box widths, pyramid bottom width, bottom height
    // and height.
    Triple sizes{1.0f, 1.0f, 1.0f};
    Triple angles{0.0f, 0.0f, 0.0f}; // degrees
    std::array<std::int32_t, 3> exponents{2, 2, 2};
    float corner = 0.0f;
    float height = 1.0f; // cylinder and cone
    bool capBottom = true;
    bool capTop = true;
    // Curve metaball: the display flags (read and not used) and the curve.
    std::int32_t drawFlags = 1;
    QxCurveBlockValues curve;
};

using QxMetaRecordColour = QxMetaColour8;

struct QxMetaRecordKindTable {
    int typeCode;
    std::uint16_t tag;
    // The kind's sub-chunks in file order (the curve metaball's curve block
    // follows them).
    std::span<const QxRecordField<QxMetaRecordValues>> rows;
    bool isCurve;
    // The record values of a figure of the kind.
    void (*extract)(const QxModelFigure& figure, QxMetaRecordValues& values);
    // A new figure with its element built from the values (no warp yet).
    // Raises the damaged-file error where the values cannot make an element.
    std::unique_ptr<QxMetaFigure> (*build)(const QxMetaRecordValues& values,
                                           const QxMetaRecordColour& colour);
    // The warp size derived from the values, in float arithmetic; null for
    // the curve metaball, which has no warp.
    QxMetaWarp::Triple (*warpSize)(const QxMetaRecordValues& values);
};

// The nine kinds, in type-code order.
std::span<const QxMetaRecordKindTable> metaRecordKindTables();
