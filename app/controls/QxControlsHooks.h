#pragma once

#include <QColor>
#include <QString>

#include <functional>

// What the shared controls need from the application that embeds them. Each
// copy of the controls library (the program's and every plug-in's) has its
// own hooks; only the main program connects them to its settings, so the
// controls of a plug-in keep the defaults.
class QWidget;

struct QxControlsHooks {
    // Colour of the X (0), Y (1) or Z (2) axis; unset: the default colours.
    std::function<QColor(int axis)> axisColor;
    // Turns the main window's keyboard shortcuts on or off; unset: ignored.
    std::function<void(bool enabled)> setAcceleratorEnabled;
    // Shows a field's refusal over its window; unset: a plain warning box.
    std::function<void(QWidget* parent, const QString& text)> showMessage;
};

// The module-wide hooks of this copy of the controls.
QxControlsHooks& controlsHooks();

// Default axis colours: X RGB(200,0,0), Y RGB(0,100,0), Z RGB(0,0,180).
QColor defaultAxisColor(int axis);

// The colour of an axis through the hook (the default when none is set).
QColor controlsAxisColor(int axis);

// Reports the accelerator flag through the hook, if any.
void controlsSetAcceleratorEnabled(bool enabled);

// Shows a field's refusal through the hook (a warning box when none is set).
void controlsShowMessage(QWidget* parent, const QString& text);
