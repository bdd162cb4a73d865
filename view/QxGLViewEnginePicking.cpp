// Picking through the GL selection buffer.
#include "view/QxGLViewEngine.h"

#include "figures/core/QxDrawer.h"
#include "geometry/QxCamera.h"
#include "view/QxMeshPickHierarchy.h"
#include "view/QxWholeMeshDrawers.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace {

// Records GL has not written keep this in every int.
constexpr std::int32_t unwritten = -10;

// One selection record reduced to what the result needs. The depth stays unsigned because GL
// scales it over the full 32-bit range; as a signed int, the far half would sort before the near
// half.
struct Hit {
    std::uint32_t minimumDepth;
    std::int32_t name;
};

// The end of GL's first `records` selection records (a name count, two
// depths, the names), at most `ints`.
std::size_t recordsEnd(const std::int32_t* buffer, std::size_t records, std::size_t ints) {
    // Records are variable in length, so the end is found by walking them. Two records with one
    // name each move `end` from 0 to 4 to 8.
    std::size_t end = 0;
    for (std::size_t k = 0; k < records && end < ints; ++k) {
        end += 3 + static_cast<std::uint32_t>(buffer[end]);
    }
    return std::min(end, ints);
}

} // namespace

// Four ints per record hold a name count of 1, two depths and one name, which is enough because
// the pick keeps a single name on GL's stack. Any earlier records are discarded.
void QxGLViewEngine::reserveSelectBuffer(int records) {
    if (records <= 0) {
        return;
    }
    selectBuffer.assign(static_cast<std::size_t>(records) * 4, unwritten);
    selectBufferCapacity = records;
    selectBufferWritten = 0;
}

// Runs on the drawing thread between the two glRenderMode calls of pickList, which must already
// have set the pick window and pushed a name. When one of the pick...Only flags is set, just that
// list is drawn.
void QxGLViewEngine::drawForSelection() {
    glDisable(GL_LIGHTING);
    if (camera->viewportWidth != 0) {
        setProjectionGL(camera->viewportWidth, camera->viewportHeight);
    }
    // Clears have no effect in selection mode; the back buffer keeps the picture.
    applyViewTransform();
    if (activeSettings().clipPlaneEnabled) {
        glEnable(GL_CLIP_PLANE0);
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The pick matrix has to be multiplied in before the projection, so that it acts on already
    // projected coordinates and enlarges the pick window to fill the clip volume.
    gluPickMatrix(pickX, pickY, pickWidth, pickHeight, viewport);
    multiplyProjection();
    glMatrixMode(GL_MODELVIEW);

    const auto drawList = [this](const std::vector<QxDrawer*>& drawers) {
        for (QxDrawer* drawer : drawers) {
            // GL closes a pending hit record when the name stack changes. Loading the name once
            // per drawer therefore yields at most one record per drawer, however many parts it
            // has.
            glLoadName(static_cast<GLuint>(drawer->getMode()));
            const int parts = drawer->getPartCount();
            for (int part = 0; part < parts; ++part) {
                drawer->drawTwoPass(part, activeSettings().singlePass, *this);
            }
        }
    };
    if (!pickFiguresOnly && !pickTemporaryOnly && !pickHandlesOnly) {
        drawList(auxiliaryDrawers);
    }
    if (!pickFiguresOnly && !pickHandlesOnly && !pickAuxiliaryOnly) {
        drawList(temporaryDrawers);
    }
    if (!pickFiguresOnly && !pickTemporaryOnly && !pickAuxiliaryOnly) {
        drawList(handleDrawers);
    }
    // Cleared outside the figure branch, so a pick of handles or temporary drawers doesn't append
    // the hits of an earlier figure pick.
    softwareHits.clear();
    if (!pickTemporaryOnly && !pickHandlesOnly && !pickAuxiliaryOnly) {
        std::vector<QxTriangleMeshFigure*> meshes(figureDrawers.size());
        for (std::size_t i = 0; i < figureDrawers.size(); ++i) {
            meshes[i] = meshDrawnWhole(figureDrawers[i]);
        }
        // The name is loaded again for each part, so a figure can give one record per part hit,
        // all with the same name. That is why pickFigures sizes the buffer by figureParts and
        // pickList removes duplicates.
        for (const auto& [drawerIndex, part] : figureParts) {
            if (meshes[static_cast<std::size_t>(drawerIndex)] != nullptr) {
                continue;
            }
            QxDrawer* drawer = figureDrawers[static_cast<std::size_t>(drawerIndex)];
            glLoadName(static_cast<GLuint>(drawer->getMode()));
            drawer->drawTwoPass(part, activeSettings().singlePass, *this);
        }
        // Has to run before the matrices are popped, since it reads the pick projection and view
        // transform back from GL.
        selectMeshesWithoutGL(figureDrawers, meshes);
    }

    glDisable(GL_CLIP_PLANE0);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_LIGHTING);
}

void QxGLViewEngine::selectMeshesWithoutGL(const std::vector<QxDrawer*>& drawers,
                                           const std::vector<QxTriangleMeshFigure*>& meshes) {
    // The matrices of the selection pass: the pick window's projection and
    // the view transform.
    GLdouble projection[16];
    GLdouble modelview[16];
    GLdouble range[2];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_DEPTH_RANGE, range);
    double clip[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                // Column-major product, projection times modelview: the element at column c, row r
                // is at 4 * c + r.
                sum += projection[4 * k + r] * modelview[4 * c + k];
            }
            clip[4 * c + r] = sum;
        }
    }
    const QxViewDisplaySettings& shown = activeSettings();
    const double* plane = shown.clipPlaneEnabled ? shown.clipPlane : nullptr;
    for (std::size_t i = 0; i < drawers.size(); ++i) {
        QxTriangleMeshFigure* figure = meshes[i];
        if (figure == nullptr) {
            continue;
        }
        const auto hierarchy = QxMeshPickHierarchy::of(*figure);
        double ndc = 0.0;
        const bool edgesOnly = shown.singlePass || figure->drawType == 1;
        if (hierarchy == nullptr || !hierarchy->meetsClipVolume(clip, plane, edgesOnly, ndc)) {
            continue;
        }
        // Window depth as GL's selection records give it.
        const double z =
            range[0] + (range[1] - range[0]) * (std::clamp(ndc, -1.0, 1.0) + 1.0) / 2.0;
        // With the default depth range 0 to 1, an ndc of 0 gives z = 0.5 and a stored depth of
        // 2147483647. The clamp keeps z inside the range, so the conversion can't overflow.
        softwareHits.push_back({static_cast<std::uint32_t>(z * 4294967295.0),
                                static_cast<std::int32_t>(drawers[i]->getMode())});
    }
}

// Appends to `names` without clearing it. `entries` is the largest number of records the pick may
// produce, and `pickFlag` refers to the member flag that restricts drawForSelection to one list.
bool QxGLViewEngine::pickList(std::vector<std::int32_t>& names, std::size_t entries, int width,
                              int height, bool byDepth, bool allHits, int x, int y,
                              bool& pickFlag) {
    if (entries == 0) {
        return false;
    }
    if (allHits && static_cast<std::size_t>(selectBufferCapacity) < entries) {
        reserveSelectBuffer(static_cast<int>(entries));
    }
    stopAndLock();
    if (static_cast<std::size_t>(selectBufferCapacity) < entries) {
        reserveSelectBuffer(static_cast<int>(entries));
    }
    const std::size_t ints = entries * 4;
    const bool ran = runOnDrawingThread([&] {
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        // A window of zero width or height has no area to hit, so it becomes one pixel.
        pickWidth = width == 0 ? 1 : width;
        pickHeight = height == 0 ? 1 : height;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // Only what the previous pick wrote is reset: the buffer is sized by
        // the scene, a pick writes a record per figure hit.
        std::fill_n(selectBuffer.begin(), std::min(ints, selectBufferWritten), unwritten);
        // int32 and uint32 may alias; GL writes unsigned depths and names.
        glSelectBuffer(static_cast<GLsizei>(ints), reinterpret_cast<GLuint*>(selectBuffer.data()));
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        pickX = x;
        // GL counts window rows from the bottom: in a viewport 600 high, y = 100 becomes 500.
        pickY = viewport[3] - y;
        glRenderMode(GL_SELECT);
        glInitNames();
        // glLoadName is an error on an empty name stack, so a placeholder is pushed for the
        // drawers to replace. Both name calls are ignored outside selection mode, hence their
        // place after glRenderMode.
        glPushName(0);
        pickFlag = true;
        drawForSelection();
        pickFlag = false;
        // Records of meshes tested without GL follow GL's own.
        const GLint written = glRenderMode(GL_RENDER);
        // A negative count means the records overflowed the buffer. All of it then counts as
        // written, and no software hits are added.
        std::size_t next = written > 0 ? static_cast<std::size_t>(written) : 0;
        selectBufferWritten = written < 0 ? ints : recordsEnd(selectBuffer.data(), next, ints);
        for (const SoftwareHit& hit : softwareHits) {
            if (written < 0 || next >= entries) {
                break;
            }
            // With two GL records, the first software hit fills ints 8 to 11 and the written end
            // becomes 12.
            std::int32_t* r = selectBuffer.data() + 4 * next++;
            r[0] = 1;
            r[1] = static_cast<std::int32_t>(hit.depth);
            r[2] = static_cast<std::int32_t>(hit.depth);
            r[3] = hit.name;
            selectBufferWritten = std::max(selectBufferWritten, 4 * next);
        }
        glPopMatrix();
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
    });
    unlockDrawing();
    // A written record starts with its name count, so the marker in the first int means nothing
    // was hit.
    if (!ran || selectBuffer[0] == unwritten) {
        return false;
    }

    // Records beyond what this pick wrote are all unwritten.
    const std::size_t records = std::min(entries, (selectBufferWritten + 3) / 4);
    std::vector<Hit> hits;
    for (std::size_t record = 0; record < records; ++record) {
        const std::int32_t* r = selectBuffer.data() + record * 4;
        if (r[3] == unwritten) {
            if (!allHits) {
                break;
            }
            continue;
        }
        hits.push_back({static_cast<std::uint32_t>(r[1]), r[3]});
    }
    if (byDepth) {
        // Nearest first. Equal depths keep record order, which puts GL's hits ahead of the
        // software ones.
        std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
            return a.minimumDepth < b.minimumDepth;
        });
    }
    if (allHits) {
        for (const Hit& hit : hits) {
            names.push_back(hit.name);
        }
    } else {
        // Keeps the first occurrence of each name, which is the nearest one after a depth sort: 5,
        // 7, 5 gives 5, 7.
        std::unordered_set<std::int32_t> seen;
        for (const Hit& hit : hits) {
            if (seen.insert(hit.name).second) {
                names.push_back(hit.name);
            }
        }
    }
    return true;
}

bool QxGLViewEngine::pickFigures(std::vector<std::int32_t>& names, int width, int height,
                                 bool byDepth, int x, int y) {
    if (figureDrawers.empty()) {
        return false;
    }
    return pickList(names, figureParts.size(), width, height, byDepth, false, x, y,
                    pickFiguresOnly);
}

// Picks among temporaryDrawers and returns a name for every record, so drawers that share a
// getMode() value give repeated names.
bool QxGLViewEngine::pickFigureParts(std::vector<std::int32_t>& names, int width, int height,
                                     bool byDepth, int x, int y) {
    return pickList(names, temporaryDrawers.size(), width, height, byDepth, true, x, y,
                    pickTemporaryOnly);
}

// Always sorted by depth, so the first name appended belongs to the nearest handle.
bool QxGLViewEngine::pickControlPoints(std::vector<std::int32_t>& names, int width, int height,
                                       int x, int y) {
    return pickList(names, handleDrawers.size(), width, height, true, true, x, y, pickHandlesOnly);
}
