#pragma once
// "直線押し出し" (311), the modeless window of the linear extrusion: OK (1),
// "ｷｬﾝｾﾙ" (2), "分割数：" (1177, 1 … 10000), "ドラッグ" (1723) and ">>" (1061)
// on the top strip; below it the vector "押し出す長さ" (1170-1172, labels
// 1670-1672 in the axis colours) with "三次元カーソル" (1380), the caps "上面"
// (1166) and "下面" (1167), "回転角度：" (1175) and "拡大率：" (1243). Every
// typed value is written through to the form at once.

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxSweepDlgParts.h"
#include "operations/QxLinearExtrudeForm.h"

#include <memory>
#include <optional>

class QCheckBox;
class QWidget;

class QxLinearExtrudeDlg : public QxSweepOptionDlg<QxLinearExtrudeForm> {
    Q_OBJECT

public:
    QxLinearExtrudeDlg(QxLinearExtrudeForm& form, QWidget* parent = nullptr);

    void showFormValues() override;

protected:
    bool takeFields() override;

private:
    // Made in this order, which is the tab order.
    QxCoordinateFields vector_;
    QxFormRowsLayout top_;
    QWidget* lower_ = nullptr;
    QCheckBox* topCap_ = nullptr;
    QCheckBox* bottomCap_ = nullptr;
    std::optional<QxFormRowsLayout> lowerRows_;
};

std::unique_ptr<QxOptionWindow> openLinearExtrudeDlg(QxLinearExtrudeForm& form, QWidget* parent);
