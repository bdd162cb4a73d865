#pragma once
// "直線押し出し" (311), the modeless window of the linear extrusion: OK (1),
// "ｷｬﾝｾﾙ" (2), "分割数：" (1177, 1 … 10000), "ドラッグ" (1723) and ">>" (1061)
// on the top strip; below it the vector "押し出す長さ" (1170-1172, labels
// 1670-1672 in the axis colours) with "三次元カーソル" (1380), the caps "上面"
// (1166) and "下面" (1167), "回転角度：" (1175) and "拡大率：" (1243). Every
// typed value is written through to the form at once.

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxOptionDialogBase.h"
#include "operations/QxLinearExtrudeForm.h"

#include <memory>

class QCheckBox;
class QWidget;
class Qx3DViewInputEdit;
class QxIconToggleButton;

class QxLinearExtrudeDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxLinearExtrudeDlg(QxLinearExtrudeForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;
    void detach() override { form_ = nullptr; }

private:
    void readFields();
    void showCollapsed();

    QxLinearExtrudeForm* form_;
    Qx3DViewInputEdit* divisions_ = nullptr;
    QCheckBox* dragMode_ = nullptr;
    QxIconToggleButton* expand_ = nullptr;
    QxCoordinateFields vector_;
    QCheckBox* topCap_ = nullptr;
    QCheckBox* bottomCap_ = nullptr;
    Qx3DViewInputEdit* angle_ = nullptr;
    Qx3DViewInputEdit* scale_ = nullptr;
    QWidget* lower_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openLinearExtrudeDlg(QxLinearExtrudeForm& form, QWidget* parent);
