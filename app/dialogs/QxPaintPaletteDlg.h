#pragma once
// "パレット" (dialog 278): the left and right paint colours and the 28 cells
// of 3D painting over a QxPaintPaletteForm. A click on a cell takes it as
// the button's colour; a double click on a cell or box edits that colour in
// the colour dialog. Closing only hides the window.

#include <QWidget>

#include <cstdint>

#include <functional>

class QxPaintPaletteForm;

class QxPaintPaletteDlg : public QWidget {
    Q_OBJECT

public:
    static constexpr int dialogId = 278;

    QxPaintPaletteDlg(QxPaintPaletteForm& form, QWidget* parent);

    // Called when the user closes the window (the tool window clears its
    // show-palette flag).
    std::function<void()> onClosed;
    // The colour dialog of a double click; tests replace it. Returns false
    // on Cancel.
    std::function<bool(std::uint32_t&)> chooseColour;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QxPaintPaletteForm& form;
};
