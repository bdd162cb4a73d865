#pragma once
// The pieces every metaball attribute dialog shares, for the ball's dialog
// and the other kinds' (QxMetaKindPropertyDlg): the colour row with its
// swatch, OK and "ｷｬﾝｾﾙ", the softness text and bar, and the handlers of the
// colour, material, softness and warp controls. The handlers work on any
// form with the members the metaball forms share (colour, material and its
// varies flag, softness and its varies flag, the scroll position, warp).

#include "app/controls/QxInputEdit.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterialChooser.h"
#include "metaball/QxMetaBallPropertyForm.h" // findOrCreateMaterialByColor
#include "metaball/QxMetaKindPropertyForm.h" // QxScrollAction

#include <QColor>
#include <QPainter>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Packed RGB with red in the low byte, as the forms keep colours.
QColor metaColourToQColor(std::uint32_t rgb);
std::uint32_t metaColourFromQColor(const QColor& colour);
// A value as the edits show it.
QString metaRealText(float value);
// The softness as shown beside its bar, two decimals ("1.00").
QString metaSoftnessText(float value);
// The form's scroll action of a QAbstractSlider action.
QxScrollAction metaScrollAction(int sliderAction);

// Picks a colour for "変更..." from the current one; false when cancelled.
using QxMetaColourRun = std::function<bool(std::uint32_t current, std::uint32_t& chosen)>;
// The program's colour dialog over `parent`.
QxMetaColourRun metaColourDialogRun(QWidget* parent);

// The colour swatch: the colour, or "?" while the figures' materials differ.
template <typename Form> class QxMetaSwatch : public QWidget {
public:
    QxMetaSwatch(const Form& form, QWidget* parent) : QWidget(parent), form_(form) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (form_.materialVaries)
            painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("?"));
        else
            painter.fillRect(rect(), metaColourToQColor(form_.colour));
    }

private:
    const Form& form_;
};

// The controls of the rows every dialog has; the dialog connects them.
struct QxMetaCommonControls {
    QWidget* swatch = nullptr;          // 1034
    QPushButton* changeColour = nullptr; // 1031 "変更..."
    QPushButton* chooseMaterial = nullptr; // 1036 "材質..."
    QHBoxLayout* colourRow = nullptr;
    QPushButton* ok = nullptr;     // 1
    QPushButton* cancel = nullptr; // 2
    QVBoxLayout* buttonColumn = nullptr;
    QLineEdit* softness = nullptr; // 1397, read-only
    QScrollBar* softnessBar = nullptr; // 1396, 0 … 100
    QPushButton* warp = nullptr;   // 1665 "変形..."
};

// Makes them as children of `dialog` (OK and "ｷｬﾝｾﾙ" wired to its accept
// and reject); the swatch is the caller's (made for its form), "材質..." is
// enabled only with a chooser, "変形..." when the form allows it.
QxMetaCommonControls makeMetaCommonControls(QDialog* dialog, QWidget* swatch, bool hasChooser,
                                            bool canEditWarp, int scrollPosition,
                                            int softnessWidth);

// "変更...": the chosen colour with the document's material of that colour.
template <typename Form>
bool changeMetaColour(Form& form, QxDocumentServices& document, const QxMetaColourRun& run) {
    std::uint32_t chosen = form.colour;
    if (!run || !run(form.colour, chosen))
        return false;
    form.setColourWithMaterial(chosen, findOrCreateMaterialByColor(document, chosen));
    return true;
}

// "材質...": a material of the document's list (the form's own preselected
// unless the figures differ).
template <typename Form>
bool chooseMetaMaterial(Form& form, QxDocumentServices& document, QxMaterialChooser* chooser) {
    if (chooser == nullptr)
        return false;
    std::vector<QxMaterial*>& materials = document.getMaterialList();
    int preselected = -1;
    if (!form.materialVaries) {
        const auto it = std::find(materials.begin(), materials.end(), form.material);
        if (it != materials.end())
            preselected = int(it - materials.begin());
    }
    int chosen = -1;
    if (!chooser->chooseMaterial(preselected, chosen) || chosen < 0 ||
        chosen >= int(materials.size()))
        return false;
    form.setMaterial(materials[std::size_t(chosen)]);
    return true;
}

// The softness bar moved: the softness no longer varies, the edits are read,
// the form scrolls and the bar and the edits show the result.
template <typename Form>
void scrollMetaSoftness(Form& form, QScrollBar& bar, int sliderAction,
                        const std::function<void()>& readEdits,
                        const std::function<void()>& writeEdits) {
    if (form.softnessVaries) {
        form.softnessVaries = false;
        writeEdits();
    }
    readEdits();
    form.scroll(metaScrollAction(sliderAction), bar.sliderPosition());
    // The bar takes the form's position when the action completes.
    bar.setSliderPosition(form.scrollPosition());
    writeEdits();
}
