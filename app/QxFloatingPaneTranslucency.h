#pragma once
// Translucent floating panes. With translucency on (the setting
// "TransparentWindow", or the "透過ウインドウ" button on a floating pane's
// title bar), every floating pane that is not active and allows it is drawn
// at opacity 128/255 and turns opaque while it is active. Translucency needs
// desktop composition, read once at start-up.

#include <QObject>

#include <vector>

class QDockWidget;
class QxFramePaneTitleBar;

// Whether composition was on when the program started; false until taken.
bool compositionAtStart();
// Start-up takes isDwmCompositionEnabled() once the application object
// exists (tests inject the value).
void setCompositionAtStart(bool enabled);

// The user's choice (the application option "TransparentWindow").
bool translucencyOn();
// The settings reader's call: applies the state when it differs from the
// current one.
void setFloatingPaneTranslucency(bool on);
// Stores the state and applies it to every floating pane: their opacity and
// their title-bar buttons.
void applyFloatingPaneTranslucency(bool on);
// Applies the current state again (after the option changed behind the
// panes' back, as a settings file read does).
void refreshFloatingPaneTranslucency();
// Lets a floating pane turn translucent or keeps it opaque (a pane whose
// modal dialog is open stays opaque).
void setFloatingPaneTransparency(QDockWidget* pane, bool allow);

// The floating-frame behaviour of one pane: its activity, whether it may be
// translucent, its opacity and its title bar.
class Qx3DViewFramePaneFrameWnd : public QObject {
    Q_OBJECT
public:
    static constexpr double translucentOpacity = 128.0 / 255.0;

    // Attaches to `pane` (a child of it) and gives it its title bar.
    explicit Qx3DViewFramePaneFrameWnd(QDockWidget& pane);
    ~Qx3DViewFramePaneFrameWnd() override;

    static Qx3DViewFramePaneFrameWnd* of(const QDockWidget* pane);
    // Every existing frame.
    static const std::vector<Qx3DViewFramePaneFrameWnd*>& floatingFrames();

    QDockWidget& pane() const { return pane_; }
    QxFramePaneTitleBar* titleBar() const { return titleBar_; }
    bool isActive() const { return isActive_; }
    bool allowTranslucency() const { return allowTranslucency_; }
    void setAllowTranslucency(bool allow);
    // The opacity the rule gives now (applied only while composition is on
    // and the pane floats).
    void applyOpacity();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDockWidget& pane_;
    QxFramePaneTitleBar* titleBar_ = nullptr;
    bool isActive_ = false;
    bool allowTranslucency_ = true;
};
