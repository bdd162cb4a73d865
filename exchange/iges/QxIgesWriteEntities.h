#pragma once
// The IGES entities this program writes, each emitted whole (parameters,
// then its two Directory Entry lines) after every entity it points to.
// Pointers are Directory Entry sequence numbers; 0 stands for none.

#include "exchange/iges/QxIgesOutputRecords.h"
#include "geometry/Qx3DPoint.h"

#include <span>
#include <string_view>
#include <vector>

class QxBSplineCurve;
class QxNurbsCurve;
class QxNurbsSurface;

struct QxIgesWriters {
    QxIgesDirectoryWriter& directory;
    QxIgesSectionWriter& parameters;
};

// One entity under way: notes its pointers, takes its parameters (the type
// number first) and writes its directory lines on finish.
class QxIgesEntityRecord {
public:
    QxIgesEntityRecord(QxIgesWriters& writers, int entityType);
    QxIgesEntityRecord(const QxIgesEntityRecord&) = delete;
    QxIgesEntityRecord& operator=(const QxIgesEntityRecord&) = delete;

    void integer(int value) { appendParameterInteger(w_.parameters, value, pointer_); }
    void real(double value) { appendParameterReal(w_.parameters, value, pointer_); }
    void shortReal(double value) { appendParameterShortReal(w_.parameters, value, pointer_); }
    void field(std::string_view text) { appendParameterField(w_.parameters, text, pointer_); }
    // Ends the parameters and writes the directory lines; the entity's pointer.
    int finish(int matrixPointer, bool visible, bool independent, bool parametric);

private:
    QxIgesWriters& w_;
    int type_;
    int pointer_;
    int parameterStart_;
};

// Entity 110.
int writeIgesLine(QxIgesWriters& w, bool visible, bool independent, bool parametric,
                  const Qx3DPoint& start, const Qx3DPoint& end);
// Entity 124 from the first three rows of a 4x4 matrix, row by row (blanked,
// dependent).
int writeIgesTransformation(QxIgesWriters& w, const double rows[12]);
// Entity 100 on its 124.
int writeIgesCircularArc(QxIgesWriters& w, bool independent, int matrixPointer, double zt,
                         double centreX, double centreY, double startX, double startY, double endX,
                         double endY);
// A full circle about the normal through the start direction's point, and
// an arc swept from the start direction about the normal (a negative sweep
// runs the other way, written about the reversed normal); each a 124 and a
// 100 whose pointer is appended to `entities`.
void writeIgesCircle(QxIgesWriters& w, const Qx3DPoint& centre, const Qx3DPoint& normal,
                     const Qx3DPoint& startDirection, bool independent, std::vector<int>& entities,
                     double radius);
void writeIgesArc(QxIgesWriters& w, const Qx3DPoint& centre, const Qx3DPoint& normal,
                  const Qx3DPoint& startDirection, bool independent, std::vector<int>& entities,
                  double radius, double sweep);
// Entity 102 (blanked, dependent).
int writeIgesCompositeCurve(QxIgesWriters& w, std::span<const int> members, bool parametric);
// Entity 126; a closed curve is written in its clamped open form. Nothing
// (pointer 0) for an empty curve.
int writeIgesNurbsCurve(QxIgesWriters& w, const QxNurbsCurve& curve, bool planar,
                        const Qx3DPoint& normal, bool visible, bool independent, bool parametric);
// Entity 128 (the caller cuts closed surfaces open first). 0 for an empty one.
int writeIgesNurbsSurface(QxIgesWriters& w, const QxNurbsSurface& surface, bool visible,
                          bool independent);
// The 142 of every boundary and the 144; the 144's pointer is appended to
// `entities`. Nothing when the inner lists differ in length.
void writeIgesTrimmedSurface(QxIgesWriters& w, int surface, int outerParameterCurve,
                             int outerModelCurve, const std::vector<int>& innerParameterCurves,
                             const std::vector<int>& innerModelCurves, bool independent,
                             std::vector<int>& entities);
// A triangle as a trimmed bilinear patch: eleven entities.
void writeIgesTriangle(QxIgesWriters& w, const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                       bool independent, std::vector<int>& entities);
