#include "subdivision/QxSDivSurfaceDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/materials/QxMaterial.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Above this opacity a material is opaque: drawn in the first pass only.
constexpr float opaqueOpacity = 0.999f;
// Normal lines and the mirror arrow's heads keep their size on screen.
constexpr double screenFraction = 0.025;
// Selected-face outlines are pulled towards the centre so neighbours stay apart.
constexpr double selectedLoopScale = 0.96;
constexpr std::uint32_t white = 0xFFFFFF;
// The arrow heads open 30 degrees off the shaft.
constexpr double headAlong = 0.866;
constexpr double headAcross = 0.5;

const QxMaterialColors& fallbackMaterial() {
    static const QxMaterialColors colours = [] {
        QxMaterialColors m;
        m.setDiffuse(0xCCCCCC);
        m.setAmbient(0x333333);
        return m;
    }();
    return colours;
}

const QxMaterialColors& figureMaterial(const QxSDivSurfaceFigure& figure) {
    const QxMaterial* m = figure.getMaterial();
    return m != nullptr ? *m : fallbackMaterial();
}

const QxMaterialColors& effectiveMaterial(const QxMaterial* own, const QxMaterialColors& figure) {
    return own != nullptr ? *own : figure;
}

bool isTranslucent(const QxMaterialColors& m) {
    return m.getOpacity() <= opaqueOpacity;
}

// What one drawing call shows, from drawType and the call's flags.
struct DisplayFlags {
    bool shade = false;
    bool outlines = false;
    bool cage = false;
};

bool showsSurfaceType(int t) {
    return t == 0 || t == 3 || t == 5 || t == 6;
}

DisplayFlags displayFlags(const QxSDivSurfaceFigure& f, bool wireframe, bool selected) {
    const int t = f.drawType;
    DisplayFlags d;
    d.shade = showsSurfaceType(t) && !wireframe;
    d.outlines =
        t == 1 || t == 3 || t == 4 || t == 6 || (wireframe && showsSurfaceType(t) && f.level > 0);
    d.cage = t <= 3 || selected;
    return d;
}

// Texture coordinates carry their texture in the identifier word.
QxTexture* textureOf(const QxTexCoords& t) {
    QxTexture* texture = nullptr;
    static_assert(sizeof(texture) <= sizeof(t.identifier));
    std::memcpy(&texture, &t.identifier, sizeof(texture));
    return texture;
}

// The set of the displayed kind in a face's array when it covers `corners`
// corners; null when the kind is unmapped.
const QxTexCoords* displayedSet(const std::unique_ptr<QxTexCoords>* sets, int kindCount,
                                int corners) {
    if (sets == nullptr)
        return nullptr;
    const int kind = getDisplayedTextureKind();
    if (kind < 0 || kind >= kindCount)
        return nullptr;
    const QxTexCoords* t = sets[kind].get();
    return t != nullptr && t->getLength() >= corners ? t : nullptr;
}

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

// The normalised sum of the cross products of consecutive edge vectors;
// lengths below `tiny` leave the sum as it is, or zero it when `zeroTiny`.
Qx3DPoint polygonNormal(const std::vector<const Qx3DPoint*>& corners, double tiny, bool zeroTiny) {
    Qx3DPoint n(0.0, 0.0, 0.0);
    const std::size_t count = corners.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Qx3DPoint e0 = *corners[(k + 1) % count] - *corners[k];
        const Qx3DPoint e1 = *corners[(k + 2) % count] - *corners[(k + 1) % count];
        n += Qx3DPoint::cross(e0, e1);
    }
    const double l = n.length();
    if (l < tiny)
        return zeroTiny ? Qx3DPoint(0.0, 0.0, 0.0) : n;
    return n * (1.0 / l);
}

Qx3DPoint centroid(const std::vector<const Qx3DPoint*>& corners) {
    Qx3DPoint c(0.0, 0.0, 0.0);
    for (const Qx3DPoint* p : corners)
        c += *p;
    return corners.empty() ? c : c * (1.0 / static_cast<double>(corners.size()));
}

// The corner positions of a control face in cycle order from its edge.
void faceCorners(const QxSDivFace* face, std::vector<const Qx3DPoint*>& out) {
    out.clear();
    const QxMeshEdge* first = face != nullptr ? face->edge : nullptr;
    const QxMeshEdge* e = first;
    while (e != nullptr) {
        out.push_back(&QxSDivMesh::sdivVertex(e->origin)->position);
        e = e->next;
        if (e == first || out.size() > static_cast<std::size_t>(1) << 24)
            break;
    }
}

double viewScale(const QxGLEngine& engine) {
    const QxCamera* camera = engine.getCamera();
    return camera != nullptr ? camera->halfSize : 1.0;
}

// The grid point (r, c) of a cache face.
Qx3DPoint gridPoint(const QxSDivCacheFaceGrids& g, int r, int c) {
    return {g.at(QxSDivCacheFaceGrids::X, r, c), g.at(QxSDivCacheFaceGrids::Y, r, c),
            g.at(QxSDivCacheFaceGrids::Z, r, c)};
}

// Issues grid point (r, c): its normal when smooth, its blended texture
// coordinate when the face is textured, then the position.
void gridVertex(const QxSDivCacheFaceGrids& g, int r, int c, bool smooth, const QxTexCoords* tc) {
    if (smooth)
        glNormal3f(g.at(QxSDivCacheFaceGrids::NX, r, c), g.at(QxSDivCacheFaceGrids::NY, r, c),
                   g.at(QxSDivCacheFaceGrids::NZ, r, c));
    if (tc != nullptr) {
        const float span = static_cast<float>(g.a - 1);
        const float t = static_cast<float>(r) / span;
        const float s = static_cast<float>(c) / span;
        const float w[4] = {(1 - s) * (1 - t), s * (1 - t), s * t, (1 - s) * t};
        float u = 0.0f;
        float v = 0.0f;
        for (int k = 0; k < 4; ++k) {
            u += w[k] * tc->getU()[k];
            v += w[k] * tc->getV()[k];
        }
        glTexCoord2f(u, v);
    }
    glVertex3f(g.at(QxSDivCacheFaceGrids::X, r, c), g.at(QxSDivCacheFaceGrids::Y, r, c),
               g.at(QxSDivCacheFaceGrids::Z, r, c));
}

// The shaded grid of one cache face: a quad strip per pair of rows with the
// grid normals, or flat quads with the normal at each first corner.
void drawGridSurface(const QxSDivCacheFaceGrids& g, bool smooth, const QxTexCoords* tc,
                     bool withNormals = true) {
    const int a = g.a;
    if (smooth || !withNormals) {
        for (int r = 0; r + 1 < a; ++r) {
            glBegin(GL_QUAD_STRIP);
            for (int c = 0; c < a; ++c) {
                gridVertex(g, r + 1, c, withNormals, tc);
                gridVertex(g, r, c, withNormals, tc);
            }
            glEnd();
        }
        return;
    }
    glBegin(GL_QUADS);
    for (int r = 0; r + 1 < a; ++r) {
        for (int c = 0; c + 1 < a; ++c) {
            const Qx3DPoint p = gridPoint(g, r, c);
            Qx3DPoint n = Qx3DPoint::cross(gridPoint(g, r, c + 1) - p, gridPoint(g, r + 1, c) - p);
            const double l = n.length();
            if (l >= 1e-12)
                n = n * (1.0 / l);
            glNormal3d(n.x, n.y, n.z);
            gridVertex(g, r, c, false, tc);
            gridVertex(g, r, c + 1, false, tc);
            gridVertex(g, r + 1, c + 1, false, tc);
            gridVertex(g, r + 1, c, false, tc);
        }
    }
    glEnd();
}

// Two sides of a cache face's grid: column 0 upwards from the last row, then
// row 0; the neighbours draw the other sides.
void drawGridOutline(const QxSDivCacheFaceGrids& g) {
    glBegin(GL_LINE_STRIP);
    for (int r = g.a - 1; r >= 1; --r)
        vertex(gridPoint(g, r, 0));
    for (int c = 0; c < g.a; ++c)
        vertex(gridPoint(g, 0, c));
    glEnd();
}

void drawPolygon(const std::vector<const Qx3DPoint*>& corners, const QxTexCoords* tc,
                 bool withNormal) {
    if (withNormal) {
        const Qx3DPoint n = polygonNormal(corners, 1e-12, false);
        glNormal3d(n.x, n.y, n.z);
    }
    glBegin(GL_POLYGON);
    for (std::size_t k = 0; k < corners.size(); ++k) {
        if (tc != nullptr)
            glTexCoord2f(tc->getU()[k], tc->getV()[k]);
        vertex(*corners[k]);
    }
    glEnd();
}

void drawLoop(const std::vector<const Qx3DPoint*>& corners) {
    glBegin(GL_LINE_LOOP);
    for (const Qx3DPoint* p : corners)
        vertex(*p);
    glEnd();
}

void drawShrunkLoop(const std::vector<const Qx3DPoint*>& corners, const Qx3DPoint& c) {
    glBegin(GL_LINE_LOOP);
    for (const Qx3DPoint* p : corners)
        vertex(c + (*p - c) * selectedLoopScale);
    glEnd();
}

// Texture and colour state of one drawing call. Several views draw one
// drawer at once, so the last bound texture lives here, never in the drawer.
class SurfaceState {
public:
    SurfaceState(QxGLEngine& e, bool secondPass) : engine(e), translucentPass(secondPass) {}
    SurfaceState(const SurfaceState&) = delete;
    SurfaceState& operator=(const SurfaceState&) = delete;
    ~SurfaceState() { finish(); }

    // Material state of one face; tc is its displayed texture set or null.
    // Call outside glBegin / glEnd.
    void useFace(const QxMaterialColors& m, const QxTexCoords* tc) {
        if (tc != nullptr) {
            if (!bound || tc->identifier != boundWord) {
                glEnable(GL_TEXTURE_2D);
                if (alphaTested)
                    glDisable(GL_ALPHA_TEST);
                alphaTested = engine.bindTexture(textureOf(*tc));
                boundWord = tc->identifier;
                bound = true;
            }
            engine.setAmbientColor(white);
            engine.setDiffuseColor(white);
        } else {
            unbind();
            engine.setAmbientColor(m.getAmbient());
            engine.setDiffuseColor(m.getDiffuse());
        }
        engine.setSpecularColor(m.getSpecular());
        engine.setShininess(m.getShininess());
        engine.setOpacity(translucentPass ? m.getOpacity() : 1.0f);
    }

    void finish() {
        unbind();
        glDisable(GL_TEXTURE_2D);
    }

private:
    void unbind() {
        if (!bound)
            return;
        glDisable(GL_TEXTURE_2D);
        if (alphaTested)
            glDisable(GL_ALPHA_TEST);
        alphaTested = false;
        bound = false;
    }

    QxGLEngine& engine;
    bool translucentPass;
    bool bound = false;
    bool alphaTested = false;
    std::uint64_t boundWord = 0;
};

// What the parts of one call read: the control mesh, the cache and the figure.
struct DrawSource {
    const QxSDivSurfaceFigure& figure;
    QxSDivSurfaceMesh* mesh;
    const QxSDivSurfaceCache* cache;
    int controlFaces = 0;
    int cacheFaces = 0;

    explicit DrawSource(const QxSDivSurfaceFigure& f)
        : figure(f), mesh(f.controlMesh()), cache(f.subdivisionCache.get()) {
        controlFaces = mesh != nullptr ? static_cast<int>(mesh->faces.size()) : 0;
        cacheFaces = cache != nullptr ? cache->faceCount() : 0;
    }
    // Level 0 without the mirror shows the control faces themselves.
    bool drawsControlFaces() const { return figure.level == 0 && !figure.mirror; }
    const QxSDivFace* controlFace(int i) const {
        return i >= 0 && i < controlFaces ? mesh->faces[static_cast<std::size_t>(i)] : nullptr;
    }
    // Whether part i has a surface face, and that face's partial material.
    bool surfaceMaterial(int i, const QxMaterial*& own) const {
        if (drawsControlFaces()) {
            const QxSDivFace* f = controlFace(i);
            own = f != nullptr ? f->material : nullptr;
            return f != nullptr;
        }
        if (i < 0 || i >= cacheFaces)
            return false;
        own = cache->faceMaterial(i).material;
        return true;
    }
};

// The colour of the control polygon and the mirror arrow.
std::uint32_t cageColour(bool selected, const DisplayFlags& d, const QxMaterialColors& m,
                         const QxGLEngine& engine) {
    if (selected)
        return engine.getSelectionColor();
    if (d.shade || d.outlines)
        return engine.getFigureFrameColor();
    return m.getDiffuse();
}

// Both axes perpendicular to the unit vector u.
void perpendicularAxes(const Qx3DPoint& u, Qx3DPoint& v, Qx3DPoint& w) {
    const Qx3DPoint helper =
        std::fabs(u.x) < 0.9 ? Qx3DPoint(1.0, 0.0, 0.0) : Qx3DPoint(0.0, 1.0, 0.0);
    v = Qx3DPoint::cross(u, helper).normalized();
    w = Qx3DPoint::cross(u, v).normalized();
}

// The double-headed arrow along the mirror direction through mirrorPoint.
void drawMirrorArrow(const QxSDivSurfaceFigure& f, double headLength) {
    const Qx3DPoint& centre = f.mirrorPoint;
    const Qx3DPoint d = f.mirrorTarget - f.mirrorPoint;
    const Qx3DVector n = f.getMirrorUnitNormal();
    const Qx3DPoint u(n.x, n.y, n.z);
    Qx3DPoint v, w;
    perpendicularAxes(u, v, w);
    const Qx3DPoint ends[2] = {centre + d, centre - d};
    const double inward[2] = {-1.0, 1.0};
    glBegin(GL_LINES);
    vertex(ends[1]);
    vertex(ends[0]);
    for (int e = 0; e < 2; ++e) {
        const Qx3DPoint back = u * (inward[e] * headAlong * headLength);
        for (const Qx3DPoint& axis : {v, -v, w, -w}) {
            vertex(ends[e]);
            vertex(ends[e] + back + axis * (headAcross * headLength));
        }
    }
    glEnd();
}

// Lines of parts [first, last), first pass only: face outlines, the control
// polygon, face normals and the selected faces, one depth step nearer than
// the faces so they win over the surface.
void drawLines(const DrawSource& s, int first, int last, const DisplayFlags& d, bool selected,
               bool ownColours, QxGLEngine& engine) {
    const QxSDivSurfaceFigure& f = s.figure;
    const QxMaterialColors& figureColours = figureMaterial(f);
    const bool normals = engine.isDrawFigureDirection();
    const bool parts = engine.isPartDisplay();
    const double normalLength = screenFraction * viewScale(engine);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    engine.setDepthOffset(1.0);
    std::vector<const Qx3DPoint*> corners;
    for (int i = first; i < last; ++i) {
        if (d.outlines && i < s.cacheFaces) {
            const QxSDivCacheFaceGrids g = s.cache->getFaceGrids(i);
            if (g.a >= 2) {
                const QxMaterial* own = ownColours ? g.material : nullptr;
                engine.setColor(effectiveMaterial(own, figureColours).getDiffuse());
                drawGridOutline(g);
            }
        }
        const QxSDivFace* face = s.controlFace(i);
        if (face == nullptr)
            continue;
        const bool partSelected = parts && f.isPartSelected(i);
        if (!d.cage && !normals && !partSelected)
            continue;
        faceCorners(face, corners);
        const QxMaterialColors& m =
            ownColours ? effectiveMaterial(face->material, figureColours) : figureColours;
        if (d.cage || normals) {
            engine.setColor(cageColour(selected, d, m, engine));
            drawLoop(corners);
        }
        if (normals) {
            const Qx3DPoint c = centroid(corners);
            const Qx3DPoint n = polygonNormal(corners, 1e-9, true);
            engine.setColor(m.getDiffuse());
            glBegin(GL_LINES);
            vertex(c);
            vertex(c + n * normalLength);
            glEnd();
        }
        if (partSelected) {
            engine.setColor(engine.getPartSelectionColor());
            drawShrunkLoop(corners, centroid(corners));
        }
    }
    engine.resetDepthOffset();
}

// Parts [first, last) in one pass. ownColours: a part's lines take its own
// face's material (the part-by-part draw) rather than the figure's.
void drawRange(const DrawSource& s, bool textured, int first, int last, bool wireframe,
               bool selected, bool secondPass, bool ownColours, QxGLEngine& engine) {
    const QxSDivSurfaceFigure& f = s.figure;
    const DisplayFlags d = displayFlags(f, wireframe, selected);
    const QxMaterialColors& figureColours = figureMaterial(f);

    // Surface: each face in the pass its own material's opacity asks for.
    if (d.shade) {
        glEnable(GL_LIGHTING);
        SurfaceState state(engine, secondPass);
        std::vector<const Qx3DPoint*> corners;
        for (int i = first; i < last; ++i) {
            const QxMaterial* own = nullptr;
            if (!s.surfaceMaterial(i, own))
                continue;
            const QxMaterialColors& m = effectiveMaterial(own, figureColours);
            if (isTranslucent(m) != secondPass)
                continue;
            if (s.drawsControlFaces()) {
                const QxSDivFace* face = s.controlFace(i);
                faceCorners(face, corners);
                const QxTexCoords* tc =
                    textured ? displayedSet(face->texCoords.get(), s.mesh->textureKindCount,
                                            static_cast<int>(corners.size()))
                             : nullptr;
                state.useFace(m, tc);
                drawPolygon(corners, tc, true);
            } else {
                const QxSDivCacheFaceGrids g = s.cache->getFaceGrids(i);
                if (g.a < 2)
                    continue;
                const QxTexCoords* tc =
                    textured ? displayedSet(g.texCoords, s.cache->textureKindCount(), 4) : nullptr;
                state.useFace(m, tc);
                drawGridSurface(g, f.smoothDrawing, tc);
            }
        }
        state.finish();
        glDisable(GL_LIGHTING);
    }

    if (!secondPass) {
        drawLines(s, first, last, d, selected, ownColours, engine);
        // The mirror arrow goes with the first part.
        if (f.mirror && first == 0) {
            engine.setColor(cageColour(selected, d, figureColours, engine));
            drawMirrorArrow(f, screenFraction * viewScale(engine));
        }
    }
    glEnable(GL_LIGHTING);
}

} // namespace

QxSDivSurfaceDrawer::QxSDivSurfaceDrawer(QxSDivSurfaceFigure& figure)
    : QxFigureDrawer(0, &figure), surfaceFigure(figure) {}

int QxSDivSurfaceDrawer::getPartCount() const {
    const DrawSource s(surfaceFigure);
    if (s.mesh == nullptr)
        return 0;
    if (surfaceFigure.drawType == 2)
        return s.controlFaces;
    int parts = s.cacheFaces;
    if (surfaceFigure.mirror && parts > 0) {
        int open = 0;
        for (const QxMeshEdge* e = s.mesh->firstEdge; e != nullptr; e = e->listNext)
            open += e->twin == nullptr ? 1 : 0;
        parts += 4 * open;
    }
    // A cache that was too large to build is empty: the control polygon
    // still draws, one part per control face.
    return std::max(parts, s.controlFaces);
}

void QxSDivSurfaceDrawer::drawPart(int& load, int part, bool wireframe, bool selected,
                                   bool secondPass, QxGLEngine& engine) {
    const DrawSource s(surfaceFigure);
    if (s.mesh == nullptr || part < 0 || (part >= s.cacheFaces && part >= s.controlFaces))
        return;
    if (s.cache != nullptr && part < s.cacheFaces)
        load = std::max(1, s.cache->cellsPerFace());
    drawRange(s, textured, part, part + 1, wireframe, selected, secondPass, true, engine);
}

void QxSDivSurfaceDrawer::draw(bool wireframe, bool selected, bool secondPass, QxGLEngine& engine) {
    const DrawSource s(surfaceFigure);
    if (s.mesh == nullptr)
        return;
    drawRange(s, textured, 0, std::max(s.cacheFaces, s.controlFaces), wireframe, selected,
              secondPass, false, engine);
}

void QxSDivSurfaceDrawer::drawHighlight(int part, bool wireframe, QxGLEngine& engine) {
    int load = 1;
    drawPart(load, part, wireframe, true, false, engine);
}

void QxSDivSurfaceDrawer::drawTwoPass(int part, bool wireframe, QxGLEngine&) {
    const QxSDivSurfaceFigure& f = surfaceFigure;
    const DrawSource s(f);
    if (s.mesh == nullptr || part < 0)
        return;
    DisplayFlags d = displayFlags(f, wireframe, false);
    d.cage = f.drawType <= 3 || (f.isSelected() && d.shade && !d.outlines);
    std::vector<const Qx3DPoint*> corners;
    if (d.shade) {
        if (s.drawsControlFaces()) {
            if (const QxSDivFace* face = s.controlFace(part)) {
                faceCorners(face, corners);
                drawPolygon(corners, nullptr, false);
            }
        } else if (part < s.cacheFaces) {
            const QxSDivCacheFaceGrids g = s.cache->getFaceGrids(part);
            if (g.a >= 2)
                drawGridSurface(g, false, nullptr, false);
        }
    }
    if (d.outlines && part < s.cacheFaces) {
        const QxSDivCacheFaceGrids g = s.cache->getFaceGrids(part);
        if (g.a >= 2)
            drawGridOutline(g);
    }
    if (d.cage) {
        if (const QxSDivFace* face = s.controlFace(part)) {
            faceCorners(face, corners);
            drawLoop(corners);
        }
    }
}

void QxSDivSurfaceDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                    double& minX, double& minY, double& minZ,
                                                    const Qx3DTMatrix& m) const {
    double mx[3] = {0.0, 0.0, 0.0};
    double mn[3] = {0.0, 0.0, 0.0};
    surfaceFigure.computeTransformedBoundingBox(mx, mn, m);
    maxX = mx[0];
    maxY = mx[1];
    maxZ = mx[2];
    minX = mn[0];
    minY = mn[1];
    minZ = mn[2];
}

void QxSDivSurfaceDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                         double& minY, double& minZ) const {
    double mx[3] = {0.0, 0.0, 0.0};
    double mn[3] = {0.0, 0.0, 0.0};
    surfaceFigure.computeBoundingBox(mx, mn);
    maxX = mx[0];
    maxY = mx[1];
    maxZ = mx[2];
    minX = mn[0];
    minY = mn[1];
    minZ = mn[2];
}
