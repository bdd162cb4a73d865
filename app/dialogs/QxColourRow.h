#pragma once
// The colour row the figure dialogs share: "色：", the swatch (1034), "変更..."
// (1031) and "材質..." (1036), left-aligned.

class QHBoxLayout;
class QPushButton;
class QWidget;

struct QxColourRow {
    QHBoxLayout* layout;
    QPushButton* changeColour;
    QPushButton* chooseMaterial;
};

// The buttons are the dialog's children; without a chooser "材質..." is
// disabled. The dialog connects them and places the layout.
QxColourRow makeColourRow(QWidget* dialog, QWidget* swatch, bool hasChooser);
