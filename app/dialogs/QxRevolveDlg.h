#pragma once
// "回転押し出し" (310), the modeless window of the revolve: OK (1), "ｷｬﾝｾﾙ"
// (2), "角度：" (1175), "分割数：" (1177, 1 … 10000), "端の面" (1179) and ">>"
// (1061) on the top strip; below it the axis point "回転軸の通る点" (1020,
// 1022, 1024; labels 1670-1672) and direction "回転軸方向" (1275-1277; labels
// 1673-1675) in the axis colours, "三次元カーソル" (1380), the moves "軸方向："
// (1478) and "半径方向：" (1479), the twist (1480) and "拡大率：" (1251). Every
// typed value is written through to the form at once.

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxSweepDlgParts.h"
#include "operations/QxRevolveForm.h"

#include <memory>
#include <optional>

class QWidget;

class QxRevolveDlg : public QxSweepOptionDlg<QxRevolveForm> {
    Q_OBJECT

public:
    QxRevolveDlg(QxRevolveForm& form, QWidget* parent = nullptr);

    void showFormValues() override;

protected:
    bool takeFields() override;

private:
    // Made in this order, which is the tab order.
    QxCoordinateFields axisPoint_;
    QxCoordinateFields axisDirection_;
    QxFormRowsLayout top_;
    QWidget* lower_ = nullptr;
    std::optional<QxFormRowsLayout> moves_;
    std::optional<QxFormRowsLayout> lowerRows_;
};

std::unique_ptr<QxOptionWindow> openRevolveDlg(QxRevolveForm& form, QWidget* parent);
