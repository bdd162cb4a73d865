#pragma once
// 3D painting (mode 60): the paint index over the painted faces, the tool
// settings and colours, and the drags in the editing views: pen strokes,
// spray strokes, colour picks and the texture move with its falloff. Each
// stroke is one history entry; while painting, Undo cannot go back past the
// start and the history stays off until the first recorded stroke.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "materials/paint/QxPaintBrush.h"
#include "materials/paint/QxPaintIndex.h"
#include "materials/paint/QxPaintPaletteForm.h"
#include "materials/paint/QxPaintToolSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxTexture;
class QxTextureChangeUndoRecord;
class QxTextureCoordinateUndoRecord;
class QxTexturePixelsUndoRecord;
class QxUndoRecord;
class QxViewManagerServices;

inline constexpr int paintInteractionMode = 60;
inline constexpr int paintPenCursorId = 456;
inline constexpr int paintColourPickCursorId = 457;
inline constexpr int paintSprayCursorId = 458;
inline constexpr int paintMoveCursorId = 154;
inline constexpr int paintMoveDragCursorId = 155;
inline constexpr int paintRangeCursorId = 32515; // the system cross

// What the paint windows are told of; every member may be empty (headless).
struct QxPaintWindowHooks {
    // The tool window shows the settings again (after a spin, a radius drag...).
    std::function<void()> showSettings;
    // The 2D frame shows this texture and repaints the pixel box.
    std::function<void(QxTexture*, const QxPaintPixelBox&)> invalidateFrame;
    // The spray timer runs (true) or stops.
    std::function<void(bool)> sprayTimer;
    // A radius circle in a view: drawn at (centre, radius) in view pixels or,
    // with radius < 0, taken away.
    std::function<void(QxInteractionView&, int, int, int)> radiusCircle;
    // The palette's colours changed (a colour pick).
    std::function<void()> paletteChanged;
    // A press reads the tool window's fields first: false when a field holds
    // a text it refuses (the window has said why), and the press is ignored.
    std::function<bool()> readFields;
};

class QxPaintSessionHandler : public QxInteractionHandler {
public:
    QxPaintSessionHandler(QxViewManagerServices& views, CMy3DViewDoc& document);
    // Remembers the settings, lifts the undo floor and turns the history on.
    ~QxPaintSessionHandler() override;

    // Builds the index over the listed figures (indices into the document's
    // figure list); called once, right after the handler is installed.
    void start(const std::vector<int>& figureIndices);

    const QxPaintIndex& index() const { return *index_; }
    QxPaintToolSettings& settings() { return settings_; }
    QxPaintPaletteForm& palette() { return palette_; }
    QxPaintWindowHooks& hooks() { return hooks_; }
    // The tool window, null without an installed maker (headless).
    QxOptionWindow* window() const { return window_.get(); }
    CMy3DViewDoc& targetDocument() const { return document; }
    QxViewManagerServices& viewServices() const { return views; }
    // The move tool is offered only when triangles or meshes take part.
    bool isMoveToolEnabled() const { return !index_->isMoveToolUnavailable(); }
    bool isIdle() const { return idle; }
    bool isHistoryDisabled() const { return historyDisabled; }
    // Texture name and pixel under the mouse at the last move (expanded form).
    const std::u16string& hoverTextureName() const { return hoverName; }
    const std::u16string& hoverPixelText() const { return hoverPixel; }

    // Mouse position to texture point / face, through the view's pick ray.
    bool pickTexturePoint(QxInteractionView& view, int x, int y, QxPaintTextureHit& hit) const;
    bool pickSurfacePoint(QxInteractionView& view, int x, int y, int& faceListIndex,
                          Qx3DPoint& point) const;

    // The tool window's drags; side 1 is the left button, 0 the right one.
    void beginDrag(int side, const QxMousePoint& point, QxInteractionView& view);
    void dragTo(const QxMousePoint& point, QxInteractionView& view);
    void endDrag(int side, const QxMousePoint& point, QxInteractionView& view);
    void cancelDrag();
    // One spray burst at the last hit (the 50 ms timer of a spray drag).
    void sprayTick();

    // Draws a pen segment between two texture points (wrapped into the
    // texture), backs its rectangle up and refreshes the views.
    void strokeTextureSegment(QxTexture* texture, double uS, double vS, double uE, double vE,
                              int side);
    // Sends the texture's pixel box to the views and redraws the faces that
    // show it.
    void refreshPaintedRect(QxTexture* texture, const QxPaintPixelBox& box);
    // Hands a finished record to the history (history on again at the first).
    void recordEdit(std::unique_ptr<QxUndoRecord> record);

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

private:
    QxPaintBrush brushFor(int side) const;
    bool segmentAllowed(QxTexture* texture, double u, double v) const;
    void updateHover(const QxPaintTextureHit* hit);
    void pickColour(const QxPaintTextureHit& hit, int side);
    void endStroke(const QxMousePoint* point, QxInteractionView* view, int side);
    void beginMove(const QxMousePoint& point, QxInteractionView& view);
    void dragMove(const QxMousePoint& point, QxInteractionView& view);
    void endMove(const QxMousePoint* point);
    void setRadiusFromCircle(const QxMousePoint& point, QxInteractionView& view);

    QxViewManagerServices& views;
    CMy3DViewDoc& document;
    std::unique_ptr<QxPaintIndex> index_;
    QxPaintToolSettings settings_;
    QxPaintPaletteForm palette_;
    QxPaintWindowHooks hooks_;

    bool idle = true;
    int dragSide = 1;
    QxTexture* currentTexture = nullptr;
    double lastU = 0.0;
    double lastV = 0.0;
    int spacingCounter = -1;
    bool historyDisabled = true;
    std::unique_ptr<QxTexturePixelsUndoRecord> penRecord;
    std::unique_ptr<QxTextureChangeUndoRecord> sprayRecord;
    std::set<QxTexture*> sprayTextures;
    // The refresh's pixel block, kept so that strokes allocate once.
    std::vector<std::uint8_t> refreshBlock;
    QxInteractionView* dragView = nullptr;
    std::u16string hoverName;
    std::u16string hoverPixel;

    // Texture move.
    QxInteractionView* circleView = nullptr;
    bool circleDrawn = false;
    QxMousePoint pressPoint;
    Qx3DPoint centre;
    std::vector<int> moveFaces;
    std::vector<std::unique_ptr<QxTriangleTextureCoords>> pressCoords;
    std::unique_ptr<QxTextureCoordinateUndoRecord> moveRecord;
    // Last: the tool window goes first, while the session still exists.
    std::unique_ptr<QxOptionWindow> window_;
};

// Starts 3D painting on the listed figures: builds the index of the handler.
void startPaintSession(QxPaintSessionHandler& handler, const std::vector<int>& figureIndices);

// New texture coordinates of a corner for the move tool: the press
// coordinates shifted by the mouse delta over the view's smaller side,
// weighted by 1 - 10m³ + 15m⁴ - 6m⁵ of the corner's distance m from the
// centre over the radius (unchanged beyond it).
void moveTexCoordFalloff(int viewSize, float radius, double& u, double& v, int deltaX, int deltaY,
                         const Qx3DPoint& corner, const Qx3DPoint& centre);
