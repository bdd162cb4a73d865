#pragma once

#include "app/controls/QxInputEdit.h"
#include "app/dialogs/QxMetaFormEdits.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "metaball/QxMetaKindPropertyForm.h"

#include <QDialog>

#include <functional>
#include <initializer_list>
#include <vector>

class Qx3DViewInputEdit;
class QxMaterialChooser;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QScrollBar;
class QWidget;

// The Qt part every metaball kind's attribute dialog shares, bound to a filled
// QxMetaKindPropertyForm that it edits in place: the colour row (swatch
// 1034, "変更..." 1031, "材質..." 1036), OK and "ｷｬﾝｾﾙ", the weight edit 1394,
// the softness edit 1397 with its bar 1396, "変形..." 1665, and helpers that
// lay out groups of three labelled edits (the X, Y and Z labels in the
// settings' label colours). Control ids are the object names.
//
// A kind's dialog builds its own rows into body() in its constructor, binds
// each edit to its form value and varies flag, and ends with finishLayout().
class QxMetaKindPropertyDlg : public QDialog {
    Q_OBJECT

public:
    // chooser may be null: "材質..." then stays disabled.
    QxMetaKindPropertyDlg(QxMetaKindPropertyForm& form, QxDocumentServices& document,
                          QxMaterialChooser* chooser, const QString& caption,
                          QWidget* parent = nullptr);

    // The warp dialog run of "変形..." (the warp dialog by default).
    QxMetaWarpDialogRun warpRun;
    // Picks a colour for "変更..." from the current one; false when
    // cancelled (the colour dialog by default).
    std::function<bool(std::uint32_t current, std::uint32_t& chosen)> colourRun;

    // Reads the edits and applies the form's OK rule; a refusal is shown and
    // the dialog stays open.
    void accept() override;

protected:
    // The grid between the colour row and the softness row.
    QGridLayout* body() const { return body_; }
    // The weight edit (1394), bound to the form's weight.
    Qx3DViewInputEdit* weightEdit() const { return weight_; }

    // A numeric edit with the control id as its object name.
    Qx3DViewInputEdit* makeEdit(QWidget* parent, int id, QxInputEdit::ValueKind kind);
    // A non-negative real edit whose arrow-key stepping stops at minimum.
    Qx3DViewInputEdit* makeSizeEdit(QWidget* parent, int id, double minimum);
    // A group box of three rows "label edit"; label i gets the id
    // firstLabelId + i and the colour of axis (id - 1670) % 3 when it is one
    // of the coordinate labels 1670-1681.
    QGroupBox* makeAxisGroup(const QString& title, const char16_t* const labels[3],
                             int firstLabelId, Qx3DViewInputEdit* const edits[3]);
    // The "中心" group bound to the form's centre (1140-1142, labels
    // 1670-1672); disabled while a figure is in a posed joint.
    QGroupBox* makeCentreGroup(const QString& title = QStringLiteral("中心"));
    // The "傾き（回転角度）" group bound to the form's angles (1181, 1183,
    // 1184) with the labels "Ｘ軸：" ... from firstLabelId.
    QGroupBox* makeAngleGroup(int firstLabelId);
    // A right-aligned label.
    QLabel* rightLabel(const QString& text, QWidget* parent = nullptr);
    // One row of a value column: a right-aligned label and its edit.
    struct ValueRow {
        QString label;
        QWidget* edit;
    };
    // The column of the kind's value rows, then "強度：" with the weight
    // edit, then the stretch that keeps them at the top.
    QGridLayout* makeValueColumn(std::initializer_list<ValueRow> rows = {});
    // The body the cone and the cylinder share: the centre and angle groups
    // beside radius (1143), height (1121), an optional row of the kind's own
    // under them (null: none), the rounding (1445) and the weight.
    void buildRoundedBody(float& radius, bool& radiusVaries, float& height, bool& heightVaries,
                          float& rounding, bool& roundingVaries, QLayout* kindRow);

    // Reads the edit into value while *varies is clear; typing into it clears
    // *varies (varies may be null: always read).
    void bind(Qx3DViewInputEdit* edit, float& value, bool* varies);

    // Shows the form's values; call once at the end of the kind's constructor.
    void finishLayout();
    // The edit to focus when OK is refused (none by default).
    virtual QWidget* refusalFocus() const { return nullptr; }

    QxMetaKindPropertyForm& form_;

private:
    QxMetaFormEdits<QxMetaKindPropertyForm> edits_;
    QGridLayout* body_ = nullptr;
    Qx3DViewInputEdit* weight_ = nullptr;
};

// The dialog of a kind that adds only its rows to the shared ones: the
// kind's file defines the constructor, which builds them into body() for the
// kind's form and ends with finishLayout().
template <class Form> class QxMetaKindRowsDlg : public QxMetaKindPropertyDlg {
public:
    // chooser may be null: "材質..." then stays disabled.
    QxMetaKindRowsDlg(Form& form, QxDocumentServices& document, QxMaterialChooser* chooser,
                      QWidget* parent = nullptr);
};

// Shows the kind's QxMetaKindRowsDlg modally for the figures' editAttributes.
template <class Form>
using QxMetaKindRowsDialogRunner =
    QxMetaPropertyDialogRunner<QxMetaKindDialog<Form>, QxMetaKindRowsDlg<Form>, Form>;
