#pragma once
// Alt-drag rolls the view and Alt-wheel turns it; releasing Alt afterwards
// must not hand the focus to the menu bar. This application event filter eats
// that one key release for a view that asked for it (its `swallowAltUp`).

#include <QObject>
#include <QPointer>

#include <vector>

class Qx3DView;

class QxAltReleaseFilter : public QObject {
    Q_OBJECT
public:
    // Installs the process-wide filter on the application (once) and lets it
    // watch the view's flag.
    static void watch(Qx3DView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<Qx3DView>> views;
};
