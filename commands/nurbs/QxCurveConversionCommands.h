#pragma once
// The sampled forms of curves and surfaces, one history entry per run; the
// sources leave the document:
//   33079 "ポリライン作成(&P)..." a polyline per selected curve, its division
//         count per span from "曲線からポリラインを作成" (304), always asked:
//         "曲線からポリラインの作成"
//   33080 "三角形メッシュ作成(&M)" a triangle mesh per selected surface, the
//         counts per span from "曲面から三角形メッシュ作成" (305), asked only
//         when an untrimmed surface is among them: "曲面から三角形メッシュの作成"

class CMy3DViewDoc;
class QxNurbsCurve;
class QxPointList;

void onMakePolylineFromCurves(CMy3DViewDoc& document);
void onMakeMeshFromSurfaces(CMy3DViewDoc& document);

// The curve sampled for its polyline, appended to `out` as segments:
// `divisions` equal steps in every knot interval of the parameter range
// (repeated knots included), the end of the range taken as well. The list
// merges ends closer than 5e-5 and drops zero-length segments, so empty
// intervals vanish and a closed curve gives a closed polyline. Nothing for
// an empty curve or fewer than one division.
void addCurveSamples(const QxNurbsCurve& curve, int divisions, QxPointList& out);
