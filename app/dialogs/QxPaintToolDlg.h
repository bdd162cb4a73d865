#pragma once
// "三次元ペイント" (dialog 262): the tool window of 3D painting over its
// QxPaintSessionHandler. Show check boxes 1366/1367/1405, the tools 111
// (pen), 113 (spray), 115 (colour pick) and 117 (texture move), size 1369,
// blend 1512, move radius 1449 with the radius mode 1447, ">>" 1438 with
// the texture name 1439 and pixel 1440 under the mouse. 1367 shows the 2D
// paint frame on the document's first texture, 1366 the texture list (263)
// that chooses the frame's texture. Enter and Escape
// end 3D painting; the spray's 50 ms ticks come from this window's timer.

#include "app/dialogs/QxOptionDialogBase.h"

#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;
class Qx3DViewInputEdit;
class Qx3DPaintBitmapPaintFrame;
class QxPaintPaletteDlg;
class QxPaintTextureListDlg;
class QxInteractionView;
class QxPaintSessionHandler;

class QxPaintToolDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    static constexpr int dialogId = 262;
    static constexpr int showTextureListId = 1366;
    static constexpr int showFrameId = 1367;
    static constexpr int showPaletteId = 1405;
    static constexpr int penId = 111;
    static constexpr int sprayId = 113;
    static constexpr int colourPickId = 115;
    static constexpr int moveId = 117;
    static constexpr int sizeId = 1369;
    static constexpr int sizeSpinId = 1368;
    static constexpr int blendId = 1512;
    static constexpr int radiusId = 1449;
    static constexpr int rangeId = 1447;
    static constexpr int expandId = 1438;
    static constexpr int textureNameId = 1439;
    static constexpr int pixelId = 1440;

    QxPaintToolDlg(QxPaintSessionHandler& handler, QWidget* parent);
    ~QxPaintToolDlg() override;

    // Enter and Escape: 3D painting ends (the handler, and this window with
    // it, go away; nothing is touched afterwards).
    void accept() override;
    void reject() override;
    void showFormValues() override;
    void detach() override;

    QxPaintPaletteDlg* paletteWindow() const { return palette; }
    // The 2D paint frame; null until "ペイント画面表示" first shows it.
    Qx3DPaintBitmapPaintFrame* paintFrame() const { return frame; }
    // Shows (made on first use) or hides the 2D paint frame.
    void showPaintFrame(bool on);
    QxPaintTextureListDlg* textureListWindow() const { return textureList; }
    // The document's texture of that index in the 2D paint frame.
    void showTextureInFrame(int index);
    bool isSprayTimerRunning() const;

protected:
    // Enter ends painting like Escape (the window has no default button).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseTool(int tool);
    // The size and radius fields into the settings; false (with the field's
    // message) when a shown field holds a text it refuses.
    bool readFields();
    void showToolControls();
    void showStatusHelp();
    void stopFrameUpdates();
    Qx3DPaintBitmapPaintFrame* makePaintFrame();

    QxPaintSessionHandler* handler;
    QButtonGroup* tools = nullptr;
    QCheckBox* showTextureList = nullptr;
    QCheckBox* showFrame = nullptr;
    QCheckBox* showPalette = nullptr;
    QLabel* sizeLabel = nullptr;
    // The size (an integer from 1) and its up-down control, whose arrows
    // alone are used; the move radius (a non-negative real). What a field
    // cannot take is refused with the fields' message, and a press in a view
    // is ignored while it holds such a text.
    Qx3DViewInputEdit* size = nullptr;
    QSpinBox* sizeSpin = nullptr;
    QCheckBox* blend = nullptr;
    QLabel* radiusLabel = nullptr;
    Qx3DViewInputEdit* radius = nullptr;
    QCheckBox* range = nullptr;
    QAbstractButton* expand = nullptr;
    QWidget* expandedPart = nullptr;
    QLineEdit* textureName = nullptr;
    QLineEdit* pixel = nullptr;
    QTimer* sprayTimer = nullptr;
    QxPaintPaletteDlg* palette = nullptr;
    QxPaintTextureListDlg* textureList = nullptr;
    Qx3DPaintBitmapPaintFrame* frame = nullptr;
    // The view manager that tells the frame of re-sent textures.
    class Qx3DViewManager* frameViews = nullptr;
    // The radius circle of the move tool, a band over one view.
    QxInteractionView* circleView = nullptr;
    const void* circleBand = nullptr;
    bool updating = false;
};

std::unique_ptr<QxOptionWindow> openPaintToolDlg(QxPaintSessionHandler& handler, QWidget* parent);
