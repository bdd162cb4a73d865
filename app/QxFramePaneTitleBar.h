#pragma once
// The title bar of a docking pane: the caption filled by the pane's activity,
// and the buttons. A floating pane carries the "透過ウインドウ" toggle in
// front of its float and close buttons while desktop composition was on at
// start-up.

#include <QToolButton>
#include <QWidget>

class QDockWidget;

// The toggle's glyph: a small window with a title band.
class QxTranslucencyCaptionButton : public QToolButton {
    Q_OBJECT
public:
    explicit QxTranslucencyCaptionButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class QxFramePaneTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit QxFramePaneTitleBar(QDockWidget& pane);

    QxTranslucencyCaptionButton* translucencyButton() const { return translucency; }
    // Active: a floating pane that is the active window, or a docked one
    // holding the focus.
    bool isCaptionActive() const;
    // The toggle's presence and pressed state follow the pane and the
    // translucency state.
    void updateButtons();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDockWidget& pane;
    QxTranslucencyCaptionButton* translucency = nullptr;
    QToolButton* floatButton = nullptr;
    QToolButton* closeButton = nullptr;
};
