#pragma once
// "三角形数の削減" (221), the modeless window of the triangle-count
// reduction: the scroll bar (1254), "三角形数：" with the count (1255) and its
// up-down control (1628), "適用" (1333), the read-only percentage (1569), OK
// (1) and "ｷｬﾝｾﾙ" (2). OK, Enter and the close box keep the reduction; only
// "ｷｬﾝｾﾙ" and Esc revert it.

#include "app/dialogs/QxFormOptionDlg.h"
#include "operations/QxReduceTrianglesForm.h"

#include <memory>

class QCloseEvent;
class QLineEdit;
class QScrollBar;
class Qx3DViewInputEdit;

class QxReduceTrianglesDlg : public QxFormOptionDlg<QxReduceTrianglesForm> {
    Q_OBJECT

public:
    QxReduceTrianglesDlg(QxReduceTrianglesForm& form, QWidget* parent = nullptr);

    void accept() override;
    void showFormValues() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void readCount();

    QScrollBar* scrollBar_ = nullptr;
    Qx3DViewInputEdit* count_ = nullptr;
    QLineEdit* percent_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openReduceTrianglesDlg(QxReduceTrianglesForm& form,
                                                      QWidget* parent);
