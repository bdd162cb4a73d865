#pragma once
// The scene build: turns the document's figures into the flat list of ray
// primitives a render traces. It decides how finely meshes and subdivision
// surfaces are divided for the render from the world size of one image pixel
// (the render scene context), raises subdivision levels where needed (with
// restoration records that the render undoes afterwards) and expands each
// part definition once into a shared render instance.
//
// The result owns everything the build made: the primitives live in one
// monotonic arena it owns, so a million triangles cost no million new/delete;
// it destroys the instances, then the primitives, then the arena. The render
// undoes the restoration records before it frees the result.
//
// Memory. The result counts its primitives as the scene build files them,
// for sizing that build. Before the figures are built, expectDocumentPrimitives
// says what they will make where a figure tells it without building: a
// triangle mesh's triangles (at least those, where its Loop surface may be
// refined), a subdivision surface's subdivided triangles at a level the
// render keeps, a NURBS surface's tessellated ones, one primitive per
// segment of a polyline, curve or arc, one for a point, a segment, a
// triangle, a height field or a text, and a part definition's members once
// (their instance's scene as well). Not known: the patches of a directly
// rendered NURBS surface, the metaball field's cells, a subdivision level the
// render raises (its own step sizes its work), the pieces a tube files; those
// are sized when the scene build is (the run asks again with the counts
// made). A part definition's instance builds its scene with the primitives:
// that scene is sized by its members' primitives as made, before it is built
// (an inner definition's first), and one the budget cannot hold is not built:
// the result says it is short of memory and the build stops there.

#include "render/engine/QxSceneBuildCounts.h"
#include "render/primitives/QxPrimitiveAllocation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <vector>

class QxFigureViewServices;
class QxMetaSurface;
class QxModelFigure;
class QxPart;
class QxPartReference;
class QxRenderInstance;
class QxRenderSceneContext;
class QxUndoRecord;
struct QxLoopSurfacePatch;

// What the build reads of the render settings and the program options.
struct QxFigureBuildSettings {
    bool nurbsSurfaceDirectRendering = false;
    bool sDivSurfaceAutoDivision = true;
    int sDivSurfaceAutoDivisionCount = 5;
    int tMeshAutoDivisionCount = 5;
    // The arc division angle in whole degrees (1 to 180).
    int arcDivAngle = 10;
};

struct QxFigureBuildContext {
    QxFigureBuildSettings settings;
    // Footprints per point and per part definition (not owned).
    const QxRenderSceneContext* scene = nullptr;
    // The views whose drawing lock the build and the restoration hold; may
    // be null (no views).
    QxFigureViewServices* views = nullptr;
};

class QxFigureBuildResult {
public:
    QxFigureBuildResult();
    // Instances, then primitives; the arena goes last. Restoration records
    // still held are dropped without being undone.
    ~QxFigureBuildResult();
    QxFigureBuildResult(const QxFigureBuildResult&) = delete;
    QxFigureBuildResult& operator=(const QxFigureBuildResult&) = delete;

    // The primitives in build order (figure order, then within a figure).
    const std::vector<QxRayPrimitive*>& getPrimitives() const { return list; }
    // The same counted as the scene build files them.
    const QxSceneBuildCounts& getSceneCounts() const { return counts; }
    std::size_t getInstanceCount() const { return instances.size(); }
    const QxRenderInstance* findInstance(const QxPart* part) const;
    std::size_t getRestorationCount() const { return restorations.size(); }
    // True when a part definition's instance was refused for want of memory
    // (see the top); the build made nothing after it.
    bool isShortOfMemory() const { return shortOfMemory; }

    // Undoes the restoration records in reverse order under the views'
    // drawing lock and drops them.
    void undoRestorations(QxFigureViewServices* views);

    // Appends one primitive per cell of the document's metaball field (the
    // render procedure calls it after the figures).
    void appendMetaCells(const QxMetaSurface& field);

    // ---- used by the build ----
    std::pmr::memory_resource* arena() { return &memory; }
    // Appends a primitive counted as `kind` (one of the counts' members).
    void append(QxRayPrimitivePtr primitive,
                std::uint64_t QxSceneBuildCounts::*kind = &QxSceneBuildCounts::others);
    void addRestoration(std::unique_ptr<QxUndoRecord> record);
    void storeInstance(const QxPart* part, std::unique_ptr<QxRenderInstance> instance);
    // Keeps a Loop-surface patch that primitives point into; patches go
    // after the primitives.
    void keepLoopPatch(std::unique_ptr<QxLoopSurfacePatch> patch);
    void noteShortOfMemory() { shortOfMemory = true; }

private:
    std::pmr::monotonic_buffer_resource memory;
    std::vector<std::unique_ptr<QxUndoRecord>> restorations;
    std::vector<std::unique_ptr<QxLoopSurfacePatch>> loopPatches;
    std::vector<QxRayPrimitivePtr> owned;
    std::vector<QxRayPrimitive*> list;
    std::map<const QxPart*, std::unique_ptr<QxRenderInstance>> instances;
    QxSceneBuildCounts counts;
    bool shortOfMemory = false;
};

// What buildDocumentPrimitives will make of the figures, as far as they say
// before it runs (see the top): the document's primitives counted as the
// scene build files them, and the bytes the build itself takes (the
// primitives, their lists, the part definitions' instances with their
// scenes).
struct QxExpectedPrimitives {
    QxSceneBuildCounts counts;
    std::uint64_t buildBytes = 0;
};
QxExpectedPrimitives expectDocumentPrimitives(const std::vector<QxModelFigure*>& figures,
                                              const QxFigureBuildContext& context);

// Appends the primitives of one figure. partContext is null for a figure of
// the document and the part reference being expanded for a member of a part
// definition. The caller holds the drawing lock (buildDocumentPrimitives
// does).
void buildFigurePrimitives(QxFigureBuildResult& result, QxModelFigure& figure,
                           const QxPartReference* partContext,
                           const QxFigureBuildContext& context,
                           std::vector<QxRayPrimitivePtr>* memberList = nullptr);

// The whole document as the render procedure builds it: every visible figure
// that is not a light, with a null part context, under the drawing lock;
// nothing more once the result is short of memory.
void buildDocumentPrimitives(QxFigureBuildResult& result,
                             const std::vector<QxModelFigure*>& figures,
                             const QxFigureBuildContext& context);

// A division level from the largest squared diagonal of a figure's elements
// and the footprint: trunc(log2(sqrt(diagonalSquared) / (4 footprint))),
// formed in double and clamped into [lowest, highest] before the conversion
// (an infinite or undefined logarithm gives an end of the range, never an
// undefined conversion). A footprint of infinity gives `lowest`.
int divisionLevelForFootprint(double diagonalSquared, double footprint, int lowest, int highest);
