#pragma once

#include "app/dialogs/QxPlacingDialog.h"

#include <array>

class QxAddTriangleForm;

// Dialog 159 "三角形の追加": the three corners in user coordinates, "追加" and
// "閉じる". A field of a corner's group taking the focus makes that corner
// the one the next click sets.
class QxAddTriangleInteractiveDlg : public QxPlacingDialog {
    Q_OBJECT

public:
    QxAddTriangleInteractiveDlg(QxAddTriangleForm& form, QWidget* owner);

protected:
    void loadControls() override;
    bool readControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QxAddTriangleForm& form_;
    // Corner by corner, x y z.
    std::array<Qx3DViewInputEdit*, 9> corners_{};
};
