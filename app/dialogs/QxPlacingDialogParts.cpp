/*
 * Supplies free helpers for labels, number fields and their text conversion, and a row with a
 * colour swatch and two buttons. The row changes no material itself: it displays what
 * showMaterial() is given and reports the user's choice by signal. The receiver applies the choice
 * and calls showMaterial() again for the swatch to follow.
 */
#include "app/dialogs/QxPlacingDialogParts.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h" // propertyDialogColourPicker
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <charconv>

QColor materialColour(const QxMaterial* material) {
    return material != nullptr ? packedToColour(material->getDiffuse()) : QColor(0, 0, 0);
}

// The axis must be 0, 1 or 2, as it indexes the table unchecked.
QLabel* makeAxisLabel(int axis, int controlId, QWidget* parent) {
    static const char16_t* const texts[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    auto* label = new QLabel(QString::fromStdU16String(texts[axis]), parent);
    label->setObjectName(QString::number(controlId));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, controlsAxisColor(axis));
    label->setPalette(palette);
    return label;
}

// The kind is cast without a check, so it must be a valid QxInputEdit::ValueKind.
Qx3DViewInputEdit* makeNumberField(int kind, int controlId, QWidget* parent) {
    auto* field = new Qx3DViewInputEdit(parent);
    field->setObjectName(QString::number(controlId));
    field->valueKind = static_cast<QxInputEdit::ValueKind>(kind);
    return field;
}

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 0.1f shows as "0.1" and not as its longer exact value.
QString formatFieldValue(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? QString::fromLatin1(buffer, static_cast<int>(end - buffer))
                                : QString();
}

bool readFieldValue(const Qx3DViewInputEdit& field, float& value) {
    const std::string text = field.text().trimmed().toStdString();
    float parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole trimmed text must be one number. "1.5" passes, while "1.5x", "1,5", "+1.5" and an
    // empty field fail and leave value unchanged.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

bool readFieldValue(const Qx3DViewInputEdit& field, int& value) {
    const std::string text = field.text().trimmed().toStdString();
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Parsing stops at a decimal point, so "12.0" is refused and not shortened to 12. A number too
    // large for int fails as well.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// The document is held by reference and the chooser by pointer, so both must outlive the row. A
// null chooser is allowed and disables the material button.
QxPlacingMaterialRow::QxPlacingMaterialRow(CMy3DViewDoc& document, QxMaterialChooser* chooser,
                                     QWidget* parent)
    : QWidget(parent), document_(document), chooser_(chooser) {
    auto* change = new QPushButton(QStringLiteral("変更..."), this);
    change->setObjectName(QStringLiteral("1031"));
    auto* choose = new QPushButton(QStringLiteral("材質..."), this);
    choose->setObjectName(QStringLiteral("1036"));
    choose->setEnabled(chooser_ != nullptr);
    swatch_ = new QLabel(this);
    swatch_->setObjectName(QStringLiteral("1034"));
    swatch_->setMinimumSize(40, 20);
    swatch_->setAutoFillBackground(true);
    swatch_->setFrameShape(QFrame::Box);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(swatch_);
    row->addWidget(change);
    row->addWidget(choose);
    connect(change, &QPushButton::clicked, this, &QxPlacingMaterialRow::chooseColour);
    connect(choose, &QPushButton::clicked, this, &QxPlacingMaterialRow::chooseMaterial);
}

void QxPlacingMaterialRow::showMaterial(const QxMaterial* material) {
    // Kept without ownership and read again on a click, so showMaterial() must be called with
    // another material or null before this one is deleted. Null shows black.
    shown_ = material;
    QPalette palette = swatch_->palette();
    palette.setColor(QPalette::Window, materialColour(material));
    swatch_->setPalette(palette);
}

void QxPlacingMaterialRow::chooseColour() {
    QColor colour = materialColour(shown_);
    QxColourPicker& picker = propertyDialogColourPicker();
    if (picker && picker(this, colour)) {
        emit colourChosen(colourToPacked(colour));
    }
}

void QxPlacingMaterialRow::chooseMaterial() {
    const auto& list = document_.getMaterialList();
    const auto found = std::find(list.begin(), list.end(), shown_);
    // The chooser works with list positions: the second material gives 1, and one that is not in
    // the list, or null, normally gives -1 for no preselection.
    const int preselected = found == list.end() ? -1 : static_cast<int>(found - list.begin());
    int chosen = -1;
    // The result is checked against the list's size after the chooser returns, so a cancelled
    // choice or an index outside the list emits nothing.
    if (chooser_ == nullptr || !chooser_->chooseMaterial(preselected, chosen) || chosen < 0 ||
        chosen >= static_cast<int>(list.size())) {
        return;
    }
    emit materialChosen(list[static_cast<std::size_t>(chosen)]);
}
