#pragma once
// The drawer-facing half of a view's drawing engine: what drawers read and call
// while they draw. The views' engine implements it.

#include <cstdint>

class QxCamera;
class QxTexture;

class QxGLEngine {
public:
    virtual ~QxGLEngine() = default;

    // Cached colour and material state; colours are packed RGB, sent as byte / 256.
    virtual void setColor(std::uint32_t rgb) = 0;
    virtual void setAmbientColor(std::uint32_t rgb) = 0;
    virtual void setDiffuseColor(std::uint32_t rgb) = 0;
    virtual void setSpecularColor(std::uint32_t rgb) = 0;
    virtual void setShininess(float shininess) = 0;
    // Blending and alpha test below 0.999.
    virtual void setOpacity(float opacity) = 0;
    // Binds a document texture; true when it turned alpha testing on.
    virtual bool bindTexture(QxTexture* texture) = 0;

    // The current depth range (the values normally given to glDepthRange).
    virtual double getDepthNear() const = 0;
    virtual double getDepthFar() const = 0;
    // Cube around the camera's gaze centre with half side r / sqrt(3).
    virtual void getViewBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                               double& minZ) const = 0;

    // Display flags: "WireFrame", "DrawSelection", "DrawFigureDirection" and the
    // face-wireframe display.
    virtual bool isWireFrame() const = 0;
    virtual bool isDrawSelection() const = 0;
    virtual bool isDrawFigureDirection() const = 0;
    virtual bool isFaceWireFrame() const = 0;

    // Colours "Selection" and "FigureFrame".
    virtual std::uint32_t getSelectionColor() const = 0;
    virtual std::uint32_t getFigureFrameColor() const = 0;
    virtual std::uint32_t getControlPointColor() const = 0;
    virtual std::uint32_t getSelectedControlPointColor() const = 0;
    virtual float getControlPointSize() const = 0;

    virtual QxCamera* getCamera() const = 0;

    // Depth layering: one unit moves the depth range 0.00008 nearer, so lines
    // drawn with an offset win over coincident faces; reset returns to the
    // range of the current pass.
    virtual void setDepthOffset(double /*units*/) {}
    virtual void resetDepthOffset() {}
    virtual void setPointSize(float /*size*/) {}
    virtual float getPointSize() const { return 8.0f; }
    // Back-face culling off while true.
    virtual void setDrawBackFaces(bool /*drawBackFaces*/) {}
    virtual bool isDrawBackFaces() const { return false; }
    // First of 256 display lists holding the glyphs of Latin-1 codes 0..255
    // (glCallList(base + code) draws one and advances the raster position).
    virtual unsigned int getFontListBase() const { return 0; }
    // Major and minor version of the context's GL, for texture uploads.
    virtual int getGLMajorVersion() const { return 1; }
    virtual int getGLMinorVersion() const { return 1; }
    // Part display: on while triangles are being selected as parts; selected
    // parts are outlined in the part-selection colour.
    virtual bool isPartDisplay() const { return false; }
    virtual std::uint32_t getPartSelectionColor() const { return 0x0000FF; }
};
