#pragma once

#include <QDialog>

class Qx3DViewInputEdit;

// "マルチスレッド描画" (IDD 197): how many elements the views draw at once
// (1195). The opener sets the count and reads it after OK; OK refuses a
// count below 1.
class QxDrawingNumberDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxDrawingNumberDlg(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    int count = 1;

private:
    Qx3DViewInputEdit* count_ = nullptr;
};
