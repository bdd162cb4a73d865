#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

// Keeps the controls of a resizable dialog in place as the dialog changes
// size. Each control is registered with four anchors: anchored on one side
// it keeps its distance to that side of the dialog, anchored on two opposite
// sides it stretches, anchored on neither it stays where it is. The dialog
// calls layout() from its resize handler.
class QxCtrlLayout {
public:
    explicit QxCtrlLayout(QWidget* dialog);

    // Records the child control with the given object name (the control id,
    // e.g. "1061"), with its distances to the dialog's edges and its size as
    // they are now. Nothing is recorded without a dialog or such a control.
    void addControl(const QString& id, bool anchorLeft, bool anchorTop, bool anchorRight,
                    bool anchorBottom);
    void addControl(int id, bool anchorLeft, bool anchorTop, bool anchorRight, bool anchorBottom);

    // Moves and stretches the recorded controls for the dialog's current
    // size; controls that no longer exist are skipped.
    void layout();

    // Below these sizes (in pixels) the controls no longer move.
    bool hasMinimumWidth = false;
    int minimumWidth = 0;
    bool hasMinimumHeight = false;
    int minimumHeight = 0;

private:
    struct Entry {
        QString id;
        bool anchorLeft, anchorTop, anchorRight, anchorBottom;
        // Edge of the control minus the same edge of the dialog (global
        // coordinates; right and bottom are exclusive edges).
        int leftOffset, topOffset, rightOffset, bottomOffset;
        int width, height;
    };

    QWidget* findControl(const QString& id) const;
    QRect dialogRect() const;

    QPointer<QWidget> dialog_;
    std::vector<Entry> entries_;
};
