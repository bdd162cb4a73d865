#pragma once
// A drawer of flat, unlit quads facing the viewer at view angles (0, 0, 0),
// who looks along world -x with y to the right and z up: a larger x is nearer.

#include "figures/core/QxDrawer.h"
#include "geometry/QxCamera.h"
#include "view/QxGLViewEngine.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

struct QxTestQuad {
    double x;
    double y0, y1, z0, z1;
    std::uint32_t rgb = 0x0000FF; // red in the low byte
};

class QxQuadDrawer : public QxDrawer {
public:
    QxQuadDrawer(int pickMode, std::vector<QxTestQuad> partQuads)
        : QxDrawer(pickMode), quads(std::move(partQuads)) {}

    int getPartCount() const override { return static_cast<int>(quads.size()); }
    void drawPart(int& /*load*/, int part, bool, bool, bool, QxGLEngine&) override {
        entered = true;
        while (block.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const QxTestQuad& q = quads[static_cast<std::size_t>(part)];
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glColor3ub(q.rgb & 0xFF, (q.rgb >> 8) & 0xFF, (q.rgb >> 16) & 0xFF);
        glBegin(GL_QUADS);
        glVertex3d(q.x, q.y0, q.z0);
        glVertex3d(q.x, q.y1, q.z0);
        glVertex3d(q.x, q.y1, q.z1);
        glVertex3d(q.x, q.y0, q.z1);
        glEnd();
        glPopAttrib();
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        maxX = maxY = maxZ = -1e30;
        minX = minY = minZ = 1e30;
        for (const QxTestQuad& q : quads) {
            maxX = std::max(maxX, q.x);
            minX = std::min(minX, q.x);
            maxY = std::max({maxY, q.y0, q.y1});
            minY = std::min({minY, q.y0, q.y1});
            maxZ = std::max({maxZ, q.z0, q.z1});
            minZ = std::min({minZ, q.z0, q.z1});
        }
    }

    std::vector<QxTestQuad> quads;
    // While set, drawing waits (a frame that stays in progress).
    std::atomic<bool> block{false};
    std::atomic<bool> entered{false};
};

// An initialised off-screen engine of the given size looking at the cube
// (-1..1)^3 with view angles 0; false when GL is unavailable.
inline bool setUpViewEngine(QxGLViewEngine& engine, int width, int height) {
    if (!engine.initialise(false)) {
        return false;
    }
    engine.resize(width, height);
    engine.setViewAngles(0.0, 0.0, 0.0);
    engine.setDefaultViewRange(false);
    engine.setViewRangeByBox(1.0, 1.0, 1.0, -1.0, -1.0, -1.0);
    return true;
}

// Adds the drawers and, as the view manager does, lists every (drawer, part).
inline void addFigures(QxGLViewEngine& engine, const std::vector<QxDrawer*>& drawers) {
    engine.addFigureDrawers(drawers);
    std::vector<std::pair<std::int32_t, std::int32_t>> parts;
    const auto& all = engine.getFigureDrawers();
    for (std::size_t d = 0; d < all.size(); ++d) {
        for (int p = 0; p < all[d]->getPartCount(); ++p) {
            parts.emplace_back(static_cast<std::int32_t>(d), p);
        }
    }
    engine.setFigureParts(parts);
}

// Window pixel (y downwards) of a world point.
inline void worldPixel(const QxGLViewEngine& engine, double x, double y, double z, int& px,
                       int& py) {
    double sx = 0.0;
    double sy = 0.0;
    engine.getCamera()->worldToScreen(Qx3DPoint(x, y, z), sx, sy);
    px = static_cast<int>(std::floor(sx));
    py = static_cast<int>(std::floor(sy));
}
