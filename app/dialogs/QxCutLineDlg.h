#pragma once
// The modeless windows of the two cut tools: "図形を切断" (335, the cut by a
// line) and "辺の切断" (389, the edge cut), each with "表側のみ切断" (1668),
// the grid option (1595), "切断線を閉じる" (1139) and "切断" (1539, enabled
// while the line has two points or more). The check boxes reach the form
// when a cut runs. Enter, Esc and the close box end the operation.

#include "app/dialogs/QxFormRowsLayout.h"
#include "app/dialogs/QxOptionDialogBase.h"
#include "operations/QxCutLineForms.h"

#include <memory>

class QxCutLineDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxCutLineDlg(QxCutLineForm& form, int dialogId, const QString& title,
                 const QString& gridText, QWidget* parent = nullptr);
    ~QxCutLineDlg() override { detach(); }

    void accept() override { reject(); }
    void reject() override;
    void showFormValues() override;
    void detach() override;

private:
    QxCutLineForm* form_;
    QxFormRowsLayout rows_;
};

std::unique_ptr<QxOptionWindow> openCutByLineDlg(QxCutByLineForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openEdgeCutDlg(QxEdgeCutForm& form, QWidget* parent);
