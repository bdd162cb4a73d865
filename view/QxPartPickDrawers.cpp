/*
 * Draws single selectable parts of figures, such as a mesh triangle or a polyline segment, so that
 * a selection pass can report which were hit. One function gives the number of parts of a figure
 * and another makes the drawer for one part; both switch over the same figure types and have to
 * stay in step. The base class decides whether to draw and turns lighting off, then the concrete
 * drawer checks its part number and draws. Drawers hold plain figure pointers, so the figures must
 * outlive them.
 */
#include "view/QxPartPickDrawers.h"

#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxGLEngine.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <GL/gl.h>

namespace {

void vertex(const Qx3DPoint& p) { glVertex3d(p.x, p.y, p.z); }

// Faces turned away are drawn too: the front-only filter decides about
// them, so a back-facing nearest face hides what lies behind it.
class QxCullingOff {
public:
    // Remembers the state it finds, so that the destructor turns culling on again only if it was
    // on before.
    QxCullingOff() : wasOn_(glIsEnabled(GL_CULL_FACE) == GL_TRUE) {
        if (wasOn_)
            glDisable(GL_CULL_FACE);
    }
    ~QxCullingOff() {
        if (wasOn_)
            glEnable(GL_CULL_FACE);
    }
    QxCullingOff(const QxCullingOff&) = delete;
    QxCullingOff& operator=(const QxCullingOff&) = delete;

private:
    bool wasOn_;
};

} // namespace

void QxPartPickDrawer::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    if (secondPass || !figure_)
        return;
    glDisable(GL_LIGHTING);
    drawPick(engine);
}

// The box of the whole figure stands in for that of the part, which needs no separate computation.
// Without a figure it shrinks to the origin.
void QxPartPickDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                      double& minY, double& minZ) const {
    if (figure_) {
        figure_->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
        return;
    }
    maxX = maxY = maxZ = minX = minY = minZ = 0.0;
}

// The cast is unchecked here and in the drawers below: they rely on makePartPickDrawer pairing
// each drawer with a figure of the matching type.
void QxMeshTrianglePickDrawer::drawPick(QxGLEngine& engine) const {
    const QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure*>(figure_)->getMesh();
    // The corner pointers are dereferenced without a test further down, so a bad part number has
    // to be stopped here.
    if (!mesh || part_ < 0 || static_cast<std::size_t>(part_) >= mesh->getFaces().size())
        return;
    QxTriangleMeshVertex* a = nullptr;
    QxTriangleMeshVertex* b = nullptr;
    QxTriangleMeshVertex* c = nullptr;
    getMeshTriangleCorners(*mesh, part_, a, b, c);
    const QxCullingOff culling;
    if (!engine.isWireFrame()) {
        glBegin(GL_TRIANGLES);
        vertex(*a);
        vertex(*b);
        vertex(*c);
        glEnd();
    }
    // The outline still leaves pixels when the triangle is seen edge-on and its filled area covers
    // none.
    glBegin(GL_LINE_LOOP);
    vertex(*a);
    vertex(*b);
    vertex(*c);
    glEnd();
}

void QxPolylineSegmentPickDrawer::drawPick(QxGLEngine&) const {
    const QxPointList* list = static_cast<QxPolylineFigure*>(figure_)->getPointList();
    if (!list || part_ < 0 || part_ >= list->getSegmentCount())
        return;
    const QxPointListSegment& s = *list->getSegmentRecords()[static_cast<std::size_t>(part_)];
    glBegin(GL_LINES);
    vertex(*s.startVertex);
    vertex(*s.endVertex);
    glEnd();
}

void QxCurveKnotPickDrawer::drawPick(QxGLEngine&) const {
    const QxNurbsCurve* curve = static_cast<QxNurbsCurveFigure*>(figure_)->getCurve();
    if (!curve)
        return;
    const std::vector<double>& knots = curve->getKnotVector();
    // Part 0 is the knot at index degree; with degree 3, part 2 reads knots[5]. A negative part
    // needs its own test, because part -1 would give index 2, which exists. The position is asked
    // for last, once the index is known to be in range.
    const std::size_t k = static_cast<std::size_t>(curve->getDegree() + part_);
    Qx3DPoint q;
    if (part_ < 0 || k >= knots.size() || !curve->getPosition3D(knots[k], q))
        return;
    glBegin(GL_POINTS);
    vertex(q);
    glEnd();
}

void QxSurfaceKnotLinePickDrawer::drawPick(QxGLEngine&) const {
    const auto* surface = static_cast<QxNurbsSurfaceFigure*>(figure_);
    surface->makeDrawDataIfLeft();
    const int countU = surface->getPartCountU();
    const std::vector<std::vector<Qx3DPoint>>& lines =
        part_ < countU ? surface->constantULines : surface->constantVLines;
    const int index = part_ < countU ? part_ : part_ - countU;
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size())
        return;
    glBegin(GL_LINE_STRIP);
    for (const Qx3DPoint& p : lines[static_cast<std::size_t>(index)])
        vertex(p);
    glEnd();
}

void QxSDivFacePickDrawer::drawPick(QxGLEngine&) const {
    const QxSDivSurfaceMesh* mesh = static_cast<QxSDivSurfaceFigure*>(figure_)->controlMesh();
    if (!mesh || part_ < 0 || static_cast<std::size_t>(part_) >= mesh->faces.size())
        return;
    const QxSDivFace* face = mesh->faces[static_cast<std::size_t>(part_)];
    // A missing face or edge leaves this null; the loop then does not run and the polygon stays
    // empty.
    const QxMeshEdge* first = face ? face->edge : nullptr;
    const QxCullingOff culling;
    glBegin(GL_POLYGON);
    const QxMeshEdge* e = first;
    std::size_t guard = 0;
    while (e) {
        vertex(QxSDivMesh::sdivVertex(e->origin)->position);
        e = e->next;
        // The walk ends back at the first edge or at a null link. The guard stops it after about
        // 16.8 million corners if the ring never returns to its start.
        if (e == first || ++guard > (std::size_t{1} << 24))
            break;
    }
    glEnd();
}

// Valid part numbers run from 0 to this count minus one.
int selectablePartCount(const QxModelFigure& figure) {
    switch (figure.getType()) {
    case kFigureTriangleMesh: {
        const QxTriangleMesh* mesh = static_cast<const QxTriangleMeshFigure&>(figure).getMesh();
        return mesh ? static_cast<int>(mesh->getFaces().size()) : 0;
    }
    case kFigurePolyline:
        return static_cast<const QxPolylineFigure&>(figure).getSegmentCount();
    case kFigureNurbsCurve:
        return static_cast<const QxNurbsCurveFigure&>(figure).getPartCount();
    case kFigureNurbsSurface: {
        const auto& surface = static_cast<const QxNurbsSurfaceFigure&>(figure);
        if (surface.isTrimmed() || !surface.getSurface())
            return 0;
        // Both directions share one range: 4 u lines and 3 v lines give parts 0 to 6, which
        // QxSurfaceKnotLinePickDrawer splits again.
        return surface.getPartCountU() + surface.getPartCountV();
    }
    case kFigureSDivSurface: {
        const QxSDivSurfaceMesh* mesh =
            static_cast<const QxSDivSurfaceFigure&>(figure).controlMesh();
        return mesh ? static_cast<int>(mesh->faces.size()) : 0;
    }
    default:
        return 0;
    }
}

// The part number is not checked here; one out of range gives a drawer that draws nothing.
std::unique_ptr<QxPartPickDrawer> makePartPickDrawer(int pickName, QxModelFigure& figure,
                                                     int part) {
    switch (figure.getType()) {
    case kFigureTriangleMesh:
        return std::make_unique<QxMeshTrianglePickDrawer>(pickName, &figure, part);
    case kFigurePolyline:
        return std::make_unique<QxPolylineSegmentPickDrawer>(pickName, &figure, part);
    case kFigureNurbsCurve:
        return std::make_unique<QxCurveKnotPickDrawer>(pickName, &figure, part);
    case kFigureNurbsSurface:
        return std::make_unique<QxSurfaceKnotLinePickDrawer>(pickName, &figure, part);
    case kFigureSDivSurface:
        return std::make_unique<QxSDivFacePickDrawer>(pickName, &figure, part);
    default:
        return nullptr;
    }
}
