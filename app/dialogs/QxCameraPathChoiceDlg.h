#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// "カメラ経路の選択" (dialog 395, modal): list 1698 of the camera paths'
// names under "アニメーションを行うカメラ経路を\n指定して下さい。"; OK starts
// disabled and takes the selected line, as a double click does.
class QxCameraPathChoiceDlg : public QDialog {
    Q_OBJECT

public:
    QxCameraPathChoiceDlg(const std::vector<std::u16string>& names, QWidget* parent);

    // The chosen line; -1 while none.
    int chosenIndex() const { return chosen_; }

private:
    void takeSelection();

    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    int chosen_ = -1;
};

// Runs the dialog: the chosen index, -1 when cancelled.
int chooseCameraPath(const std::vector<std::u16string>& names, QWidget* parent);
