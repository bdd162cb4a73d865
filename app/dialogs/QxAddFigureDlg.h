#pragma once
// The modal dialog over an add form (QxAddFigureForm): the colour row
// (swatch 1034, 1031 "変更...", 1036 "材質..."), the generator's fields bound
// to the form's values by control id, 2173 "図形のタイプ：", 1209 "設定の保存",
// OK and "ｷｬﾝｾﾙ". A generator's dialog only lays out its fields with the
// helpers below and hands the layout to setBody.

#include <QDialog>

#include <cstdint>
#include <initializer_list>

class QxAddFigureForm;
class QxMaterialChooser;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QWidget;

class QxAddFigureDlg : public QDialog {
    Q_OBJECT

public:
    // Without a chooser "材質..." stays disabled.
    QxAddFigureDlg(QxAddFigureForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

    QxAddFigureForm& form() { return form_; }

protected:
    // The control of a form field: an input edit of its kind and limits, a
    // check box with `text` or a combo box with `items` (given as text lines).
    QWidget* field(int id, const QString& text = {});
    // A label with its control id (0: none); 1670-1681 take the axis colours.
    QLabel* label(const QString& text, int id = 0);
    // A group of three fields, one per axis, labelled "Ｘ：", "Ｙ：", "Ｚ："
    // (or "Ｘ軸：" … with `axisWords`), the labels numbered from firstLabelId.
    QGroupBox* axisGroup(const QString& title, std::initializer_list<int> ids, int firstLabelId,
                         bool axisWords = false);
    // A grid of labelled fields: rows of (label text, field id).
    QGridLayout* fieldGrid(std::initializer_list<std::pair<QString, int>> rows);
    // A titled group holding such a grid.
    QGroupBox* fieldGroup(const QString& title, std::initializer_list<std::pair<QString, int>> rows);
    // The form's standard placement fields (standardPlacementIds): the
    // centre's group with labels 1670-1672, the angles' group with the axis
    // words and labels from firstLabelId.
    QGroupBox* centreGroup(const QString& title);
    QGroupBox* angleGroup(int firstLabelId, const QString& title = QStringLiteral("方向（回転角度）"));
    // A body grid opening with the centre group at row 0, column 0 and the
    // angle group (labels 1676-1678) beside it or below it.
    enum class AnglesPlace { beside, below };
    QGridLayout* placementBody(const QString& centreTitle, AnglesPlace anglesPlace, int angleLabelId = 1676);
    // The centre group "中心", the size group "大きさ" (standardSizeIds,
    // labels 1673-1675) beside it and the angle group (labels 1676-1678)
    // below the centre.
    QGridLayout* sizedPlacementBody();
    // The centre and angle groups side by side above a grid of labelled
    // fields across both columns.
    QGridLayout* placementAboveFields(const QString& centreTitle,
                                      std::initializer_list<std::pair<QString, int>> rows);
    // placementAboveFields with a rectangle's rows: "横：", "縦：", "横の分割数："
    // and "縦の分割数：".
    QGridLayout* placementAboveRectangle(int width, int length, int acrossCount, int downCount);
    // Places the colour row above and the output type, 1209 and the buttons
    // below the body, fills the controls from the form and colours the labels.
    void setBody(QLayout* body);
    // Rewrites every control from the form (values, enabled states, labels).
    void writeFields();
    // A check box, choice or list set a field: the typed fields are read, the
    // form reacts and every control is written again.
    void changeField(int id, double value);
    // Reads every enabled numeric field into the form; a text that is no
    // number shows the message, selects the field and answers false.
    bool readFields();

private:
    void changeColour();
    void chooseMaterial();
    void showSwatch();

    QxAddFigureForm& form_;
    QxMaterialChooser* chooser_;
    QLabel* swatch_ = nullptr;
};

#include "figures/core/QxFormDialog.h"

#include <QApplication>

// The dialog runner installed for a form: runs Dialog modally over the
// form, parented to the active window.
template <class Form, class Dialog>
class QxAddDialogRunner : public QxFormDialog<Form> {
public:
    explicit QxAddDialogRunner(QxMaterialChooser* chooser = nullptr) : chooser_(chooser) {}
    bool run(Form& form) override {
        Dialog dialog(form, chooser_, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QxMaterialChooser* chooser_;
};
