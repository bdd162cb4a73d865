#pragma once
// The 2D paint frame of 3D painting: a floating tool window showing one
// texture at a chosen zoom, where the paint tool window's pen, spray and
// colour pick work on the image directly (each stroke one history entry,
// the 3D views following at once). Menu 264: load and write the image,
// copy it to and paste it from the clipboard, the zoom (automatic, 50 % …
// 800 %). Closing it only hides it.

#include "materials/paint/QxPaintFrameForm.h"

#include <QAbstractScrollArea>
#include <QMainWindow>

#include <functional>

class QAction;
class QTimer;
class QxPaintSessionHandler;
class QxTexture;

// The image area with its scroll bars.
class QxPaintFrameCanvas : public QAbstractScrollArea {
    Q_OBJECT

public:
    QxPaintFrameCanvas(QxPaintFrameForm& form, QWidget* parent);

    // Scroll bars and repaint after the form's zoom or texture changed.
    void showFormState();
    void repaintRect(const QxPaintFrameRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second press of a double click starts nothing.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateCursor();

    QxPaintFrameForm& form;
    QTimer* sprayTimer;
    bool settingBars = false;
};

class Qx3DPaintBitmapPaintFrame : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int menuId = 264;

    // A square of side 2 / 3 of the tool window's width, at the lower left
    // of `area` (the views' screen rectangle), showing `texture`.
    Qx3DPaintBitmapPaintFrame(QxPaintSessionHandler& session, QxTexture* texture,
                              int toolWindowWidth, const QRect& area, QWidget* parent);
    ~Qx3DPaintBitmapPaintFrame() override;

    void setTexture(QxTexture* texture);
    // The pixel box (y from the bottom) changed: repaint what shows it.
    void invalidateTextureRect(int x0, int y0, int x1, int y1);

    QxPaintFrameForm& form() { return form_; }
    QxPaintFrameCanvas* canvas() const { return canvas_; }
    QAction* action(int id) const;

    // The close box: the frame hides and the tool window's check goes off.
    std::function<void()> onClosed;

    // The image file dialogs of the load and write commands (they keep the
    // program's last folder), installed at start-up: true with the chosen
    // path. Empty: the commands do nothing.
    struct FileDialogs {
        std::function<bool(QWidget*, QString&)> open;
        std::function<bool(QWidget*, QString&)> save;
    };
    static FileDialogs& fileDialogs();
    // The filter of the write command's dialog.
    static const char16_t saveFilter[];

    // The menu commands.
    void loadImageFile();
    void writeImageFile();
    void copyToClipboard();
    void pasteFromClipboard();
    bool canPaste() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void updateMenuStates();

    QxPaintSessionHandler& session;
    QxPaintFrameForm form_;
    QxPaintFrameCanvas* canvas_;
};
