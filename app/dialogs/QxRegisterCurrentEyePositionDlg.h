#pragma once

#include <QDialog>
#include <QString>

class Qx3DViewInputEdit;
class QCheckBox;

// "現在の視点位置の登録" (IDD 674): the name of the new eye position (1098)
// and whether it is the one used when the file is opened (1805).
class QxRegisterCurrentEyePositionDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxRegisterCurrentEyePositionDlg(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    QString name;
    bool openingPosition = false;

private:
    Qx3DViewInputEdit* name_ = nullptr;
    QCheckBox* opening_ = nullptr;
};
