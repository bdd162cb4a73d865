/*
 * Keeps four views of one colour in step: the spectrum, the luminance bar, the three RGB fields
 * and the three HLS fields. Whichever the user changes is the source; its handler derives the
 * other values, writes them to the remaining views and reports the colour to the dialog, both as
 * the new colour and for the standard page. The shared flag updating stops the page's own field
 * writes from coming back through textChanged as if the user had typed them. A colour set from
 * outside enters through setColor, which reports nothing to the dialog.
 */
#include "app/controls/QxMFCCustomColorsPropertyPage.h"

#include "app/controls/QxColorConversions.h"
#include "app/controls/QxColorValueField.h"
#include "app/controls/QxMFCColorDialog.h"
#include "app/controls/QxMFCColorPickerCtrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

QxColorValueField* makeField(const char* id, QWidget* parent) {
    auto* field = new QxColorValueField(parent);
    field->setObjectName(QString::fromLatin1(id));
    field->setMinimumWidth(56);
    return field;
}

// Restores a field whose value had to be replaced, so that it shows the
// value in effect.
void showReplacedValue(QxColorValueField* field, int typed, int used) {
    // An entry already in range is left alone, so its text is not rewritten under the user's
    // typing. Only a replaced one is written: 300 typed in a colour field becomes 255.
    if (typed != used) {
        field->setValue(used);
    }
}

} // namespace

// The dialog must not be null, since the handlers call it unchecked. The pickers and fields are
// children of the page, so Qt deletes them with it.
QxMFCCustomColorsPropertyPage::QxMFCCustomColorsPropertyPage(QxMFCColorDialog* dialog,
                                                             QWidget* parent)
    : QWidget(parent), dialog(dialog), spectrumCtrl_(new QxMFCColorPickerCtrl(this)),
      luminanceCtrl_(new QxMFCColorPickerCtrl(this)), redField(makeField("16964", this)),
      greenField(makeField("16965", this)), blueField(makeField("16966", this)),
      hueField(makeField("16969", this)), saturationField(makeField("16968", this)),
      luminanceField(makeField("16967", this)) {
    setObjectName(QStringLiteral("16963"));

    spectrumCtrl_->setObjectName(QStringLiteral("16662"));
    spectrumCtrl_->setType(QxMFCColorPickerCtrl::Spectrum);
    spectrumCtrl_->setFixedSize(180, 150);
    luminanceCtrl_->setObjectName(QStringLiteral("16973"));
    luminanceCtrl_->setType(QxMFCColorPickerCtrl::LuminanceBar);
    // Starts the bar at the spectrum's position, so that the two pickers agree even before the
    // first setColor.
    luminanceCtrl_->setHLS(spectrumCtrl_->hue(), spectrumCtrl_->luminance(),
                           spectrumCtrl_->saturation());
    luminanceCtrl_->setLuminanceBarWidth(14);
    // The bar is inset by 5 pixels at top and bottom, so 160 leaves 150 rows, the height of the
    // spectrum. Centring the spectrum in the row lines the two up.
    luminanceCtrl_->setFixedSize(32, 160);

    auto* pickers = new QHBoxLayout;
    pickers->addWidget(spectrumCtrl_, 0, Qt::AlignVCenter);
    pickers->addWidget(luminanceCtrl_);
    pickers->addStretch();

    auto* fields = new QGridLayout;
    // Each label takes the given column and its field the next one: red has its label in column 2
    // and its field in column 3.
    const struct {
        const char* label;
        QxColorValueField* field;
        int row;
        int column;
    } rows[] = {
        {"色合い:", hueField, 0, 0},       {"鮮やかさ:", saturationField, 1, 0},
        {"明るさ:", luminanceField, 2, 0}, {"赤:", redField, 0, 2},
        {"緑:", greenField, 1, 2},         {"青:", blueField, 2, 2},
    };
    for (const auto& row : rows) {
        auto* label = new QLabel(QString::fromUtf8(row.label), this);
        label->setBuddy(row.field);
        fields->addWidget(label, row.row, row.column);
        fields->addWidget(row.field, row.row, row.column + 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pickers);
    layout->addLayout(fields);
    layout->addStretch();

    for (QxColorValueField* field : {redField, greenField, blueField}) {
        connect(field, &QxColorValueField::textChanged, this,
                &QxMFCCustomColorsPropertyPage::rgbChanged);
    }
    for (QxColorValueField* field : {hueField, saturationField, luminanceField}) {
        connect(field, &QxColorValueField::textChanged, this,
                &QxMFCCustomColorsPropertyPage::hlsChanged);
    }
    connect(luminanceCtrl_, &QxMFCColorPickerCtrl::colorChanged, this,
            &QxMFCCustomColorsPropertyPage::luminanceMoved);
    connect(spectrumCtrl_, &QxMFCColorPickerCtrl::colorChanged, this,
            &QxMFCCustomColorsPropertyPage::spectrumMoved);
    connect(spectrumCtrl_, &QxMFCColorPickerCtrl::cellDoubleClicked, dialog, &QDialog::accept);
    // Set last: until here both field handlers return at once, so a half-built page never reports
    // a colour.
    initialised = true;
}

// The RGB fields take the colour itself, not one converted back from HLS, so rounding cannot alter
// them.
void QxMFCCustomColorsPropertyPage::setColor(const QColor& color) {
    const QxHls hls = colorToHls(color);
    spectrumCtrl_->setHLS(hls.hue, hls.luminance, hls.saturation);
    luminanceCtrl_->setHLS(hls.hue, hls.luminance, hls.saturation);
    writeRgbFields(color);
    writeHlsFields(hls.hue, hls.luminance, hls.saturation);
}

void QxMFCCustomColorsPropertyPage::writeRgbFields(const QColor& color) {
    const bool wasUpdating = updating;
    // Without the guard, going from 0, 0, 0 to 10, 20, 30 would run rgbChanged after the first
    // write and report 10, 0, 0.
    updating = true;
    redField->setValue(color.red());
    greenField->setValue(color.green());
    blueField->setValue(color.blue());
    // Puts back the earlier state instead of clearing it, so a caller that already holds the guard
    // keeps it.
    updating = wasUpdating;
}

// The arguments come as hue, luminance, saturation, while the fields below are written hue,
// saturation, luminance. All three are doubles, so a swapped pair would compile unnoticed.
void QxMFCCustomColorsPropertyPage::writeHlsFields(double hue, double luminance,
                                                   double saturation) {
    const bool wasUpdating = updating;
    updating = true;
    hueField->setValue(componentToField(hue));
    saturationField->setValue(componentToField(saturation));
    luminanceField->setValue(componentToField(luminance));
    updating = wasUpdating;
}

void QxMFCCustomColorsPropertyPage::rgbChanged() {
    if (!initialised || updating) {
        return;
    }
    const std::optional<int> red = redField->value();
    const std::optional<int> green = greenField->value();
    const std::optional<int> blue = blueField->value();
    // A field without a usable number, for instance while it is being retyped, leaves the pickers,
    // the other fields and the dialog at the last colour.
    if (!red || !green || !blue) {
        return;
    }
    const int r = std::clamp(*red, 0, 255);
    const int g = std::clamp(*green, 0, 255);
    const int b = std::clamp(*blue, 0, 255);
    updating = true;
    showReplacedValue(redField, *red, r);
    showReplacedValue(greenField, *green, g);
    showReplacedValue(blueField, *blue, b);
    // Can be cleared outright, because the check at the top has made sure that it was false on
    // entry.
    updating = false;

    const QColor color(r, g, b);
    dialog->setNewColor(color);
    dialog->setStandardPageColor(color);
    const QxHls hls = colorToHls(color);
    // Only the HLS fields are written here; the RGB fields are the source and already show the
    // values in use.
    writeHlsFields(hls.hue, hls.luminance, hls.saturation);
    spectrumCtrl_->setHLS(hls.hue, hls.luminance, hls.saturation);
    luminanceCtrl_->setHLS(hls.hue, hls.luminance, hls.saturation);
}

void QxMFCCustomColorsPropertyPage::hlsChanged() {
    if (!initialised || updating) {
        return;
    }
    const std::optional<int> hueValue = hueField->value();
    const std::optional<int> saturationValue = saturationField->value();
    const std::optional<int> luminanceValue = luminanceField->value();
    if (!hueValue || !saturationValue || !luminanceValue) {
        return;
    }
    // Unlike the clamp for RGB, a value outside the range on either side becomes 255: both 300 and
    // -1 give 255, while 0 to 254 stay as typed.
    const auto limited = [](int value) { return value > 254 || value < 0 ? 255 : value; };
    const int h = limited(*hueValue);
    const int s = limited(*saturationValue);
    const int l = limited(*luminanceValue);
    updating = true;
    showReplacedValue(hueField, *hueValue, h);
    showReplacedValue(saturationField, *saturationValue, s);
    showReplacedValue(luminanceField, *luminanceValue, l);
    updating = false;

    const double hue = fieldToComponent(h);
    const double saturation = fieldToComponent(s);
    const double luminance = fieldToComponent(l);
    const QColor color = hlsToColor(hue, luminance, saturation);
    writeRgbFields(color);
    dialog->setNewColor(color);
    dialog->setStandardPageColor(color);
    // The pickers get the typed position, not one derived from the colour. With saturation 0 each
    // hue gives the same grey, so a hue taken back from the colour would be lost.
    spectrumCtrl_->setHLS(hue, luminance, saturation);
    luminanceCtrl_->setHLS(hue, luminance, saturation);
}

void QxMFCCustomColorsPropertyPage::luminanceMoved() {
    // The bar supplies only the luminance; hue and saturation stay those of the spectrum.
    // Afterwards both pickers hold the same luminance, which spectrumMoved relies on when it takes
    // the spectrum's own colour.
    spectrumCtrl_->setHLS(spectrumCtrl_->hue(), luminanceCtrl_->luminance(),
                          spectrumCtrl_->saturation());
    const double hue = spectrumCtrl_->hue();
    const double luminance = spectrumCtrl_->luminance();
    const double saturation = spectrumCtrl_->saturation();
    writeHlsFields(hue, luminance, saturation);
    const QColor color = hlsToColor(hue, luminance, saturation);
    dialog->setNewColor(color);
    dialog->setStandardPageColor(color);
    writeRgbFields(color);
}

void QxMFCCustomColorsPropertyPage::spectrumMoved() {
    // The bar keeps its luminance and takes over the new hue and saturation.
    luminanceCtrl_->setHLS(spectrumCtrl_->hue(), luminanceCtrl_->luminance(),
                           spectrumCtrl_->saturation());
    const QColor color = spectrumCtrl_->color();
    writeRgbFields(color);
    writeHlsFields(spectrumCtrl_->hue(), spectrumCtrl_->luminance(), spectrumCtrl_->saturation());
    dialog->setNewColor(color);
    dialog->setStandardPageColor(color);
}
