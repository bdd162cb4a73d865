#pragma once
// Dialog 448 "視点位置の属性": an eye position's name (edit 1098) and its mark
// "ファイルを開いた時の視点位置" (check box 1805).

#include <QDialog>

#include <string>

class QCheckBox;
class Qx3DViewInputEdit;

class QxEyePositionAttributeDlg : public QDialog {
    Q_OBJECT
public:
    explicit QxEyePositionAttributeDlg(QWidget* parent = nullptr);
    ~QxEyePositionAttributeDlg() override;

    // Shows the fields modally; true on OK, with the edited values stored back.
    bool run();
    void accept() override;

    std::u16string name;
    bool openWithDocument = false;

    Qx3DViewInputEdit* nameEdit() const { return nameEdit_; }
    QCheckBox* markBox() const { return mark_; }

private:
    Qx3DViewInputEdit* nameEdit_ = nullptr;
    QCheckBox* mark_ = nullptr;
};
