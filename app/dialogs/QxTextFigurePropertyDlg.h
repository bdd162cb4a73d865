#pragma once

#include "figures/basic/QxFontRecord.h"
#include "figures/basic/QxTextFigurePropertyForm.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class Qx3DViewInputEdit;
class QxMaterialButtons;
class QPushButton;

// Opens the font dialog on a font record; true with the choice on OK. The
// dialog uses Qt's font dialog unless a test installs another picker.
using QxTextFontPicker = std::function<bool(QWidget* parent, QxFontRecord& font)>;
QxTextFontPicker& textDialogFontPicker();

// Dialog 682 "文字列の属性": colour or material, font, text, origin, angles,
// size and alignments of the selected text figures. The text figure's
// attribute command runs it through QxTextFigurePropertyDialog.
class QxTextFigurePropertyDlg : public QDialog, public QxTextFigurePropertyDialog {
    Q_OBJECT

public:
    explicit QxTextFigurePropertyDlg(QWidget* parent = nullptr);
    ~QxTextFigurePropertyDlg() override;

    // Shows the form modally; true on OK (the form then holds the values).
    bool run(QxTextFigurePropertyForm& form) override;

    // The numeric edit of a field.
    Qx3DViewInputEdit* valueEdit(QxTextFigurePropertyForm::Field f) const;

    void accept() override;

private:
    void loadControls();

    QxTextFigurePropertyForm* form_ = nullptr;
    bool loading_ = false;
    QxMaterialButtons* materialButtons_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    std::array<Qx3DViewInputEdit*, QxTextFigurePropertyForm::FieldCount> values_{};
    QCheckBox* autoWidth_ = nullptr;
    QCheckBox* autoHeight_ = nullptr;
    QComboBox* horizontal_ = nullptr;
    QComboBox* vertical_ = nullptr;
};
