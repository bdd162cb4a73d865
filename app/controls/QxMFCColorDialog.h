#pragma once

#include <QColor>
#include <QDialog>

class QEventLoop;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QxMFCColorPickerCtrl;
class QxMFCCustomColorsPropertyPage;
class QxMFCStandardColorsPropertyPage;

// The modal colour dialog of the program and its plug-ins: the new colour
// above the start colour, a page of standard colours and a page of custom
// colours, a screen eyedropper and a "#RRGGBB" field with clipboard copy and
// paste. The controls carry their ids as object names ("10000" hex field,
// "10001" copy, "10002" paste, "17045" eyedropper, "16662" new/current colour).
class QxMFCColorDialog : public QDialog {
    Q_OBJECT

public:
    explicit QxMFCColorDialog(const QColor& initialColor, QWidget* parent = nullptr);
    ~QxMFCColorDialog() override;

    // The colour the dialog was opened with.
    QColor currentColor() const { return currentColor_; }
    // The colour chosen so far; the result after OK.
    QColor newColor() const { return newColor_; }

    // Sets the chosen colour and shows it; unless `keepHexText`, the hex field
    // is rewritten as "#RRGGBB".
    void setNewColor(const QColor& color, bool keepHexText = false);
    // Gives the colour to both pickers of the standard page.
    void setStandardPageColor(const QColor& color);
    // Gives the colour to the pickers and the six fields of the custom page.
    void setCustomPageColor(const QColor& color);

    // True while the eyedropper runs.
    bool pickerMode() const { return pickerMode_; }

    // Whether the pixels of the screen can be read here (not on Wayland).
    static bool canReadScreen();

protected:
    bool event(QEvent* event) override;

private:
    void runEyedropper();
    void endEyedropper();
    void pickScreenColor(const QPoint& globalPosition);
    void copyColor();
    void pasteColor();
    void hexTextChanged(const QString& text);
    void updatePasteButton();

    QColor currentColor_;
    QColor newColor_;
    QxMFCColorPickerCtrl* currentColorCtrl = nullptr;
    QTabWidget* propertySheet = nullptr;
    QxMFCStandardColorsPropertyPage* standardPage = nullptr;
    QxMFCCustomColorsPropertyPage* customPage = nullptr;
    QPushButton* eyedropperButton = nullptr;
    QLineEdit* hexEdit = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* pasteButton = nullptr;

    bool pickerMode_ = false;
    bool settingHexText = false;
    QColor pickerStartColor_;
    QEventLoop* pickerLoop_ = nullptr;
};

// Whether the clipboard holds a colour text: at least 7 characters that
// begin with "#RRGGBB". The colour is stored in `color` when it does.
bool clipboardColor(QColor& color);
