#pragma once
// The render window on screen: a tool window of the main frame (it stays above
// it) titled "レンダリング", with the image view, the menus "ファイル", "編集",
// "表示", "操作" and "設定", the tool bar of the image and render commands,
// a status bar of three panes and the progress and end panes docked at the
// bottom. It owns the window's core (QxRenderWnd), implements the core's
// QxRenderWndUi and the views' QxRenderWindow, and turns the commands into
// the core's calls. Closing it only hides it (during a render it stops the
// render first).

#include "app/render/QxRenderWndHost.h"
#include "render/window/QxRenderWndUi.h"
#include "view/QxToolWindows.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <memory>
#include <vector>

class CMy3DViewDoc;
class Qx3DViewManager;
class QxRenderImageView;
class QxRenderWnd;
class QxGrayImage;
class QxImageBuffer;
class QxRenderWnd_RenderingEndMessageDlg;
class QxRenderWnd_RenderingProgressDlg;
class QAction;
class QDockWidget;
class QEventLoop;
class QLabel;
class QMenu;
class QToolBar;

class QxRenderWndFrame : public QMainWindow, public QxRenderWndUi, public QxRenderWindow {
    Q_OBJECT
public:
    // The command ids of the window's menus and tool bar.
    enum : int {
        saveImageCommand = 32866,
        imageSizeCommand = 32867,
        renderCommand = 32869,
        setupCommand = 32870,
        clearImageCommand = 32966,
        copyImageCommand = 32969,
        partialRenderCommand = 32973,
        autoFitCommand = 33021,
        zoom50Command = 33022,
        zoom200Command = 33023,
        zoom100Command = 33024,
        zoom400Command = 33025,
        zoom800Command = 33026,
        saveMaskCommand = 33184,
        saveDepthCommand = 33185,
    };

    // The core works on the view manager's render settings and renders from
    // its views; the window's parent is the main frame.
    QxRenderWndFrame(Qx3DViewManager& manager, CMy3DViewDoc* document, QWidget* mainFrame,
                     QxRenderWndHost host);
    ~QxRenderWndFrame() override;

    QxRenderWnd& core() const { return *core_; }
    QxRenderImageView* imageView() const { return view_; }
    QxRenderWnd_RenderingProgressDlg* progressPane() const { return progressPane_; }
    QxRenderWnd_RenderingEndMessageDlg* endMessagePane() const { return endPane_; }
    QDockWidget* progressDock() const { return progressDock_; }
    QDockWidget* endMessageDock() const { return endDock_; }
    QToolBar* renderToolBar() const { return toolBar_; }
    // Menus 0 … 4; the action of a command id (null for others).
    QMenu* renderMenu(int index) const { return menus_[static_cast<std::size_t>(index)]; }
    QAction* commandAction(int id) const;
    // Status-bar panes 0 (messages), 1 ("X:%d") and 2 ("Y:%d").
    QString statusPaneText(int pane) const;
    QxRenderWndHost& host() { return host_; }
    // The height a bottom pane takes from the window (its dock and the
    // separator above it): the window grows and shrinks by it.
    int paneExtent(const QDockWidget* dock) const;

    // Every command's enabled and checked state from the window's state.
    void updateCommandStates();
    // Runs a command as its menu item does (nothing when it is disabled).
    void runCommand(int id);

    // ---- QxRenderWndUi
    void runOnUiThreadAndWait(const std::function<void()>& task) override;
    void postToUiThread(std::function<void()> task) override;
    void runModalLoop(const std::function<bool()>& finished) override;
    void wakeModalLoop() override;
    void showProgressPane(bool show) override;
    void setProgress(int percent) override;
    void setProgressText(const std::u16string& text) override;
    void setTimeText(const std::u16string& text) override;
    void setPauseButtonText(const std::u16string& text) override;
    void showEndMessagePane() override;
    void setEndMessage(const std::u16string& text) override;
    bool isEndMessagePaneVisible() const override;
    void closeEndMessagePane() override;
    void setStatusText(const std::u16string& text) override;
    void showErrorMessage(const std::u16string& text) override;
    void setRenderMenusEnabled(bool enabled) override;
    void setToolBarEnabled(bool enabled) override;
    void showRenderWindow() override;
    void hideRenderWindow() override;
    void setRenderWindowEnabled(bool enabled) override;
    QxRenderWindowMetrics windowMetrics() const override;
    void setWindowFrame(const QxWindowRect& frame) override;
    void relayoutImageView() override;
    void repaintImageView(int left, int top, int right, int bottom) override;
    void setMainFrameEnabled(bool enabled) override;
    bool isMainFrameMinimized() const override;
    bool isMainFrameMaximized() const override;
    void minimizeMainFrame() override;
    void restoreMainFrame(bool maximized) override;
    std::u16string mainFrameTitle() const override;
    void setMainFrameTitle(const std::u16string& title) override;
    bool isAutoSaveTimerRunning() const override;
    void stopAutoSaveTimer() override;
    void startAutoSaveTimer() override;
    void startProgressTimer() override;
    void stopProgressTimer() override;

    // ---- QxRenderWindow
    bool renderToImage(const std::u16string& prefix, int width, int height,
                       QxImageBuffer& image) override;
    void show() override;
    bool isShown() const override { return isVisible(); }
    void hide() override { QMainWindow::hide(); }
    void placeBeside(int left, int top, int right, int bottom) override;

    // ---- the commands (QxRenderWndFrameCommands.cpp)
    void onSaveImage();
    void onSaveMask();
    void onSaveDepth();
    void onCopyImage();
    void onClearImage();
    void onPartialRender();
    void onAutoFit();
    void onZoom(double zoom);
    void onImageSize();
    void onRenderSetup();
    void onRender();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildPanes();
    QAction* addCommand(QMenu* menu, int id, const QString& text, const char* icon);
    bool isBusy() const;
    void resizeHeightBy(int delta);
    // Whether the memory budget holds a save to path of the window's image:
    // `planeBytes` for the picture the command makes from the render (its
    // alpha plane, mask or depths) and what the file's coder takes; when not,
    // the message box says so and nothing is made.
    bool saveFits(const std::string& path, std::uint64_t planeBytes);
    // The image written by a save command; errors go to the message box.
    bool writeImage(const std::string& path, const QxImageBuffer& image,
                    const QxGrayImage& alpha, bool greyscale);
    std::optional<std::string> chooseImagePath(const std::u16string& defaultExtension,
                                               int filterIndex);

    Qx3DViewManager& manager_;
    QWidget* mainFrame_;
    QxRenderWndHost host_;
    std::unique_ptr<QxRenderWnd> core_;
    QxRenderImageView* view_ = nullptr;
    std::array<QMenu*, 5> menus_{};
    std::map<int, QAction*> actions_;
    QToolBar* toolBar_ = nullptr;
    std::array<QLabel*, 3> statusPanes_{};
    QxRenderWnd_RenderingProgressDlg* progressPane_ = nullptr;
    QxRenderWnd_RenderingEndMessageDlg* endPane_ = nullptr;
    QDockWidget* progressDock_ = nullptr;
    QDockWidget* endDock_ = nullptr;
    QTimer progressTimer_;
    std::vector<QEventLoop*> modalLoops_;
    bool menusEnabled_ = true;
    bool wasMinimized_ = false;
};
