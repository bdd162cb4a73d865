#pragma once

#include "app/dialogs/QxPlacingDialog.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QxAddSegmentForm;

// Dialog 158 "線分の追加": the start point, the end point or the vector to it
// ("終点をベクトルで表示"), the render radius, "追加" and "閉じる". A field of
// a group taking the focus makes that point the one the next click sets.
class QxAddSegmentInteractiveDlg : public QxPlacingDialog {
    Q_OBJECT

public:
    QxAddSegmentInteractiveDlg(QxAddSegmentForm& form, QWidget* owner);

protected:
    void loadControls() override;
    bool readControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QxAddSegmentForm& form_;
    std::array<Qx3DViewInputEdit*, 3> start_{};
    std::array<Qx3DViewInputEdit*, 3> end_{};
    QGroupBox* endGroup_ = nullptr;
    QCheckBox* endAsVector_ = nullptr;
    Qx3DViewInputEdit* radius_ = nullptr;
};
