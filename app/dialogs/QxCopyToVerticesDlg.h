#pragma once
// "頂点の位置に複製" (379), the modeless window of the copy to vertex
// positions: the prompt, "基準：" with "下" (1636), "中心" (1638), "上" (1259),
// the group "方向" with X, Y, Z (1020, 1022, 1024), "三次元カーソルのＺ軸"
// (1380) and OK (1, enabled while a destination is selected). Escape and
// the close box end the operation.

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxSweepDlgParts.h"
#include "operations/QxCopyToVerticesForm.h"

#include <array>
#include <memory>
#include <optional>

class QPushButton;
class QRadioButton;

class QxCopyToVerticesDlg : public QxSweepOptionDlg<QxCopyToVerticesForm> {
    Q_OBJECT

public:
    QxCopyToVerticesDlg(QxCopyToVerticesForm& form, QWidget* parent = nullptr);

    void showFormValues() override;

protected:
    // False, taking nothing, when a direction field holds no number.
    bool takeFields() override;

private:
    std::array<QRadioButton*, 3> bases_{};
    // Made after the base radios, which come first in the tab order.
    std::optional<QxCoordinateFields> direction_;
    QPushButton* ok_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openCopyToVerticesDlg(QxCopyToVerticesForm& form, QWidget* parent);
