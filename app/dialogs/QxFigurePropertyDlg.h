#pragma once
// The frame every figure property dialog shares: the colour row (swatch 1034,
// "変更..." 1031, "材質..." 1036), the read-only "その他：" text 1086, OK and
// "ｷｬﾝｾﾙ", and fields bound to values with a mixed flag each. A mixed value
// shows a blank edit or a clear box and is neither written nor read; only a
// user's edit of the control (typing, a step, a click) clears its flag.

#include "figures/core/QxDocumentLookups.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class Qx3DViewInputEdit;
class QxDocumentServices;
class QxMaterial;
class QxMaterialChooser;

class QxFigurePropertyDlg : public QDialog {
    Q_OBJECT

public:
    // materials makes the material of a chosen colour (with its "材質の作成"
    // step); without a chooser "材質..." stays disabled.
    QxFigurePropertyDlg(const QString& title, QxMaterialByColor* materials,
                        QxDocumentServices* document, QxMaterialChooser* chooser,
                        QWidget* parent);
    ~QxFigurePropertyDlg() override;

    // Picks a colour for "変更..." from the current one; false when cancelled
    // (the program's colour dialog by default).
    std::function<bool(std::uint32_t current, std::uint32_t& chosen)> colourRun;

    std::uint32_t color = 0xFFFFFF;
    QxMaterial* material = nullptr;
    bool colorMixed = false;

    // Reads every unmixed field; false (with the message, focus on the field)
    // when one does not hold a number.
    bool readFields();
    // Writes every unmixed field.
    void writeFields();

    void accept() override;

    // Grey text for the mixed boxes (the curve, surface and subdivision dialogs).
    bool greyMixedBoxes = false;

protected:
    // The member's checks and corrections after the fields were read; false
    // keeps the dialog open.
    virtual bool checkOnOk() { return true; }

    // Edits bound to a value and its mixed flag (the value's kind by type).
    Qx3DViewInputEdit* bindReal(QWidget* parent, int id, float& value, bool& mixed,
                                int kind = 3);
    Qx3DViewInputEdit* bindReal(QWidget* parent, int id, double& value, bool& mixed,
                                int kind = 3);
    Qx3DViewInputEdit* bindInteger(QWidget* parent, int id, int& value, bool& mixed,
                                   int kind = 2);
    // A check box bound to a value; `onClick` runs after a click cleared the flag.
    QCheckBox* bindCheck(QWidget* parent, int id, const QString& text, bool& value, bool& mixed,
                         std::function<void()> onClick = {});
    // A user's edit of the field: its flag clears (the controls are written
    // first while it was set, so that the blank becomes the value).
    void touchField(QLineEdit* edit);

    // Arrows beside an edit (children "up" and "down"); `step` gets the
    // position change, -1 for the upper arrow.
    QWidget* makeSpin(int id, std::function<void(int delta)> step);
    // A step of the arrows beside a bound integer field: the flag clears, the
    // controls are read, the value becomes limit(value - delta) and the
    // controls show it.
    void stepField(QLineEdit* edit, int& value, int delta, const std::function<int(int)>& limit);

    QHBoxLayout* makeColourRow();
    // Takes the figures' colour, material and their mixed flag and starts
    // the dialog's column with the colour row.
    QVBoxLayout* beginLayout(std::uint32_t shownColour, QxMaterial* shownMaterial, bool mixed);
    // Ends the column: information (null: none), OK and "ｷｬﾝｾﾙ", the fixed
    // size, the axis labels' colours, and the fields show their values.
    void endLayout(QVBoxLayout* layout, QWidget* information);
    // A group box of the X, Y and Z rows: label k (id firstLabelId + k, "Ｘ："
    // ...) and the field that field(box, k) binds, made in that order.
    QGroupBox* makeAxisGroup(const QString& title, int firstLabelId,
                             const std::function<Qx3DViewInputEdit*(QWidget* box, int k)>& field);
    // "レンダリング時の半径：" with its field 1669 (non-negative).
    QHBoxLayout* makeRenderRadiusRow(float& radius, bool& mixed);
    // After a click on one of the drawing boxes wireframe, surface and
    // control polygon: the fields are read and, when none is left on, the
    // control polygon comes on for the wireframe, the wireframe for the
    // surface and the surface for the control polygon.
    void keepOneOfThreeShown(bool (&shown)[3], int clicked);
    // "その他：" with the text; the frame holds both (2247).
    QWidget* makeInformation(const std::u16string& text);
    QHBoxLayout* makeButtons();
    // OK's write-back of the render radius and the colour into values whose
    // members are radius, radiusUnchanged, material, materialColor and
    // materialUnchanged.
    template <class Values> void storeRadiusAndColour(Values& values, float radius,
                                                     bool radiusMixed) const {
        values.radius = radius;
        values.radiusUnchanged = radiusMixed;
        values.material = material;
        values.materialColor = color;
        values.materialUnchanged = colorMixed;
    }
    // The box's text colour after its flag changed.
    void refreshBoxColours();
    // The focus left a bound field (after the field rewrote its text).
    virtual void fieldLeft(QLineEdit* edit) { (void)edit; }

    QxDocumentServices* document_;
    QxMaterialByColor* materials_;
    QxMaterialChooser* chooser_;
    QWidget* swatch_ = nullptr;

private:
    struct Field;
    struct Box;
    // An edit of the kind whose text is text() and whose read(text) takes
    // a typed text (false: not a number).
    Qx3DViewInputEdit* bindField(QWidget* parent, int id, int kind, bool& mixed,
                                 std::function<QString()> text,
                                 std::function<bool(const QString&)> read);
    Field* fieldOf(const QObject* edit);
    void guardField(Field& field);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onChangeColour();
    void onChooseMaterial();

    std::vector<Field*> fields_;
    std::vector<Box*> boxes_;
};

// Shows "?" while the figures' materials differ, the colour otherwise.
class QxPropertySwatch : public QWidget {
public:
    explicit QxPropertySwatch(const QxFigurePropertyDlg& dialog, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QxFigurePropertyDlg& dialog_;
};
