#pragma once

#include <QColor>
#include <QWidget>

class QxColorValueField;
class QxMFCColorDialog;
class QxMFCColorPickerCtrl;

// The custom page of the colour dialog: the hue/saturation spectrum
// ("16662"), the luminance bar ("16973") and the fields red ("16964"), green
// ("16965"), blue ("16966"), luminance ("16967"), saturation ("16968") and
// hue ("16969"), each 0..255 with its up-down buttons.
class QxMFCCustomColorsPropertyPage : public QWidget {
    Q_OBJECT

public:
    explicit QxMFCCustomColorsPropertyPage(QxMFCColorDialog* dialog, QWidget* parent = nullptr);

    // Gives the colour's hue, luminance and saturation to both pickers and
    // writes the six fields.
    void setColor(const QColor& color);

    QxMFCColorPickerCtrl* spectrumCtrl() const { return spectrumCtrl_; }
    QxMFCColorPickerCtrl* luminanceCtrl() const { return luminanceCtrl_; }

private:
    void rgbChanged();
    void hlsChanged();
    void luminanceMoved();
    void spectrumMoved();
    void writeRgbFields(const QColor& color);
    void writeHlsFields(double hue, double luminance, double saturation);

    QxMFCColorDialog* dialog;
    QxMFCColorPickerCtrl* spectrumCtrl_;
    QxMFCColorPickerCtrl* luminanceCtrl_;
    QxColorValueField* redField;
    QxColorValueField* greenField;
    QxColorValueField* blueField;
    QxColorValueField* hueField;
    QxColorValueField* saturationField;
    QxColorValueField* luminanceField;
    bool initialised = false;
    bool updating = false;
};
