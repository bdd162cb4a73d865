#pragma once
// What each figure kind contributes to a hidden-line run: the feature lines
// of its line drawing and the triangles that hide other lines.
//
//   line segment   the segment                         no occluder
//   triangle       its three edges                     the triangle
//   triangle mesh  boundary, silhouette and crease     every face
//                  edges (every edge when smooth
//                  drawing is off)
//   polyline       every segment                       no occluder
//   curve          its drawing polyline, knot span     no occluder
//                  by knot span (zero-length spans
//                  skipped)
//   surface        knot lines, open borders and        two triangles per
//                  silhouettes of its grid; trimmed:   grid cell; trimmed:
//                  boundary and silhouette edges of    every tessellation
//                  its tessellation                    triangle
//
// Every other kind contributes nothing. Figures are read in their stored
// (world) coordinates. Qt-free.

class QxHiddenLineRun;
class QxModelFigure;
class QxNurbsCurveFigure;
class QxNurbsSurfaceFigure;
class QxTriangleMeshFigure;

namespace QxHiddenLine {
// Silhouette thresholds of meshes and surfaces (view direction · normal).
inline constexpr double meshSilhouette = -0.0001;
inline constexpr double surfaceSilhouette = -0.001;
} // namespace QxHiddenLine

// Adds the figure's lines and occluders (under its index in the document's
// figure list) to the run.
void addHiddenLineFigure(const QxModelFigure& figure, int figureIndex, QxHiddenLineRun& run);

void addHiddenLineTriangleMesh(const QxTriangleMeshFigure& figure, int figureIndex,
                               QxHiddenLineRun& run);
void addHiddenLineCurve(const QxNurbsCurveFigure& figure, QxHiddenLineRun& run);
void addHiddenLineSurface(const QxNurbsSurfaceFigure& figure, int figureIndex,
                          QxHiddenLineRun& run);

// The silhouette rule: the view direction's dot products with the two
// normals lie strictly on either side of the threshold.
bool isHiddenLineSilhouette(double d1, double d2, double threshold);
