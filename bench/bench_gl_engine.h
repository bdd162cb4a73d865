/*
 * Passes the drawers' colour and material requests on to GL, skipping those that repeat the last
 * value sent, and answers their view queries with constants or the public fields. The caches know
 * only what went through this object, so a GL colour or material changed elsewhere goes unnoticed
 * and an equal request is then skipped. The fields for arrows and camera are set by the benchmark
 * before drawing, and the request count is read afterwards.
 */
#pragma once
// The engine state the drawers read in the drawing benchmarks, with the
// colour and material caching of the views' engine; it counts the colour
// requests. Textures are not bound (GL's default texture stays).

#include "figures/core/QxGLEngine.h"

#include <GL/gl.h>

#include <cstdint>

class QxCamera;

class BenchGLEngine : public QxGLEngine {
public:
    // Red is the low byte: 0x0000FF sends (255, 0, 0) and 0xFF0000 sends (0, 0, 255). The count
    // rises before the cache test, so repeated colours count too.
    void setColor(std::uint32_t rgb) override {
        ++colourRequests;
        if (rgb != colour) {
            colour = rgb;
            glColor3ub(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        }
    }
    void setAmbientColor(std::uint32_t rgb) override { material(GL_AMBIENT, rgb, ambient); }
    void setDiffuseColor(std::uint32_t rgb) override { material(GL_DIFFUSE, rgb, diffuse); }
    void setSpecularColor(std::uint32_t rgb) override { material(GL_SPECULAR, rgb, specular); }
    void setShininess(float value) override { glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, value); }
    void setOpacity(float) override {}
    bool bindTexture(QxTexture*) override { return false; }
    double getDepthNear() const override { return 0.0; }
    double getDepthFar() const override { return 1.0; }
    void getViewBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                       double& minZ) const override {
        maxX = maxY = maxZ = 1.0;
        minX = minY = minZ = -1.0;
    }
    bool isWireFrame() const override { return false; }
    bool isDrawSelection() const override { return true; }
    bool isDrawFigureDirection() const override { return arrows; }
    bool isFaceWireFrame() const override { return false; }
    std::uint32_t getSelectionColor() const override { return 0xFF0000; }
    std::uint32_t getFigureFrameColor() const override { return 0x969696; }
    std::uint32_t getControlPointColor() const override { return 0x0000FF; }
    std::uint32_t getSelectedControlPointColor() const override { return 0x00FFFF; }
    float getControlPointSize() const override { return 5.0f; }
    QxCamera* getCamera() const override { return camera; }

    // Direction arrows on figures that draw them.
    bool arrows = false;
    // Not owned; null until a benchmark sets it.
    QxCamera* camera = nullptr;
    long long colourRequests = 0;

private:
    // The caller passes its own cache field by reference, so the three material colours are
    // remembered apart. Dividing by 256 keeps components below one: 0x80 gives 0.5 and 0xFF about
    // 0.996.
    static void material(GLenum which, std::uint32_t rgb, std::uint32_t& cached) {
        if (rgb == cached)
            return;
        cached = rgb;
        const GLfloat c[4] = {(rgb & 0xFF) / 256.0f, ((rgb >> 8) & 0xFF) / 256.0f,
                              ((rgb >> 16) & 0xFF) / 256.0f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, which, c);
    }

    // A colour with a zero top byte never equals this start value, so the first such request
    // reaches GL.
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint32_t ambient = 1;
    std::uint32_t diffuse = 1;
    std::uint32_t specular = 1;
};
