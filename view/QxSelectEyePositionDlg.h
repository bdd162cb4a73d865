#pragma once
// Dialog 417 "視点位置の選択" of a mini camera window: picks one of the
// document's eye positions and applies it to the window's camera. The eye
// position's coordinate system is not made current.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QxCamera;
class QxViewpoint;

class QxSelectEyePositionDlg : public QDialog {
    Q_OBJECT
public:
    // After OK applied the eye position to the camera: the window takes the
    // view angles (wrapping them into -180 … 180) and repaints.
    using AnglesSink = std::function<void(double angle1, double angle2, double angle3)>;

    QxSelectEyePositionDlg(const std::vector<std::unique_ptr<QxViewpoint>>& eyePositions,
                           QxCamera& camera, AnglesSink anglesSink, QWidget* parent = nullptr);
    ~QxSelectEyePositionDlg() override;

    void accept() override;

    QListWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    // The index chosen with OK; -1 before.
    int chosenIndex() const { return chosen_; }

private:
    void updateOkButton();

    const std::vector<std::unique_ptr<QxViewpoint>>& eyePositions_;
    QxCamera& camera_;
    AnglesSink anglesSink_;
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    int chosen_ = -1;
};
