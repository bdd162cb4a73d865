#pragma once
// Pieces the arc and text option dialogs share: the colour and material
// row, coloured axis labels, numeric fields bound to form values and the
// placement of a dialog at the views' corner.

#include "figures/materials/QxMaterial.h" // signal argument type

#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>

class CMy3DViewDoc;
class QPushButton;
class Qx3DViewInputEdit;
class QxMaterialChooser;

// Where a placing dialog opens, in global coordinates (the view manager's
// top-left corner, moved by 5 pixels with desktop composition).
using QxOptionDialogOrigin = std::function<QPoint()>;

// The colour of a material's diffuse value (red in the low byte).
QColor materialColour(const QxMaterial* material);

// "Ｘ：", "Ｙ：" or "Ｚ：" in the axis colour, with its control id.
QLabel* makeAxisLabel(int axis, int controlId, QWidget* parent);

// A numeric field of the kind with its control id.
Qx3DViewInputEdit* makeNumberField(int kind, int controlId, QWidget* parent);
// The text of a float field (shortest round trip, C locale).
QString formatFieldValue(float value);
// The field's value; false (value untouched) when the text is not a number.
bool readFieldValue(const Qx3DViewInputEdit& field, float& value);
bool readFieldValue(const Qx3DViewInputEdit& field, int& value);

// "変更..." (1031), "材質..." (1036) and the swatch (1034). The swatch
// shows the material given to showMaterial; a chosen colour or material is
// reported, the dialog applies it to its form.
class QxPlacingMaterialRow : public QWidget {
    Q_OBJECT

public:
    // Without a chooser "材質..." stays disabled.
    QxPlacingMaterialRow(CMy3DViewDoc& document, QxMaterialChooser* chooser, QWidget* parent);
    void showMaterial(const QxMaterial* material);

signals:
    void colourChosen(std::uint32_t colour);
    void materialChosen(QxMaterial* material);

private:
    void chooseColour();
    void chooseMaterial();

    CMy3DViewDoc& document_;
    QxMaterialChooser* chooser_;
    const QxMaterial* shown_ = nullptr;
    QLabel* swatch_ = nullptr;
};
