#pragma once
// "辺の交換" (465), the modeless window of the edge swap: one check box,
// "テクスチャが変化する場合は交換しない。" (1836), read at each click. Enter,
// Esc and the close box end the operation.

#include "app/dialogs/QxOptionDialogBase.h"
#include "operations/QxEdgeSwapForm.h"

#include <memory>

class QCheckBox;

class QxEdgeSwapDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxEdgeSwapDlg(QxEdgeSwapForm& form, QWidget* parent = nullptr);
    ~QxEdgeSwapDlg() override { detach(); }

    void accept() override { reject(); }
    void reject() override;
    void showFormValues() override;
    void detach() override;

private:
    QxEdgeSwapForm* form_;
    QCheckBox* keepTexture_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openEdgeSwapDlg(QxEdgeSwapForm& form, QWidget* parent);
