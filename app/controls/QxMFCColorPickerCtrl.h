#pragma once

#include "app/controls/QxColorPickerCells.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <vector>

class QPainter;

// The owner-drawn control behind every picker of the colour dialog: the
// new/current colour display, the luminance bar, the hue/saturation spectrum,
// the hexagon of standard colours and the row of greys.
class QxMFCColorPickerCtrl : public QWidget {
    Q_OBJECT

public:
    enum PickerType {
        CurrentColor = 0,
        LuminanceBar = 1,
        Spectrum = 2,
        Hexagon = 3,
        GreyScale = 4
    };

    explicit QxMFCColorPickerCtrl(QWidget* parent = nullptr);

    void setType(PickerType type);
    PickerType type() const { return pickerType; }

    // For CurrentColor: the colour the dialog started with (lower half).
    void setStartColor(const QColor& color);
    QColor startColor() const { return startColor_; }

    // Sets the colour and derives hue, luminance and saturation from it.
    void setColor(const QColor& color);
    QColor color() const { return color_; }

    // Sets the position and derives the colour from it.
    void setHLS(double hue, double luminance, double saturation);
    double hue() const { return hue_; }
    double luminance() const { return luminance_; }
    double saturation() const { return saturation_; }

    void setLuminanceBarWidth(int width);
    int luminanceBarWidth() const { return luminanceBarWidth_; }

    // The cells of Hexagon and GreyScale, built on the first paint.
    const std::vector<QxColorCell>& cells() const { return cells_; }

signals:
    // Every change made by the user with the mouse or the keyboard.
    void colorChanged();
    // A double click that hit a cell.
    void cellDoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The luminance bar's rows: the client inset by 5 pixels at top and bottom.
    int barTop() const { return 5; }
    int barBottom() const { return height() - 5; }
    double barLuminance(int y) const;
    void updateColorFromHls();
    void trackPoint(const QPoint& point, Qt::KeyboardModifiers modifiers);

    void paintCurrentColor(QPainter& painter);
    void paintLuminanceBar(QPainter& painter);
    void paintSpectrum(QPainter& painter);
    void paintCells(QPainter& painter);

    PickerType pickerType = Spectrum;
    double hue_ = 0.0;
    double saturation_ = 0.0;
    double luminance_ = 0.5;
    QColor color_{0, 0, 0};
    QColor startColor_{0, 0, 0};
    int luminanceBarWidth_ = 20;
    QImage spectrumBitmap;
    std::vector<QxColorCell> cells_;
    bool tracking_ = false;
};
