#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Qx3DViewInputEdit;
class QxAddAnimationCurveForm;

// "アニメーション曲線の追加" (dialog 496, modal) over a QxAddAnimationCurveForm:
// the shape buttons 1305 "水平", 1915 "斜め", 1303 "滑らか" (push-like radio
// buttons with icons 498, 500, 501), the shape's name 1916, the start value
// 1917 and the end value 1918.
class QxFullAnimation_AddAnimationCurveDlg : public QDialog {
    Q_OBJECT

public:
    QxFullAnimation_AddAnimationCurveDlg(QxAddAnimationCurveForm& form, QWidget* parent = nullptr);

    // Decodes the shapes' pictures (once); the frame calls it at start-up,
    // so that making the dialog reads no image file (Qt's reading is not
    // safe against an allocation failing). Throws std::bad_alloc when memory
    // runs out.
    static void loadIcons();

    void accept() override;

private:
    void shapeClicked(int shape);
    void showValues();

    QxAddAnimationCurveForm& form_;
    QPushButton* shapes_[3] = {};
    QLabel* shapeLabel_ = nullptr;
    Qx3DViewInputEdit* startEdit_ = nullptr;
    Qx3DViewInputEdit* endEdit_ = nullptr;
};

// Runs the dialog on the form (its start and end values preset); true on OK.
bool runAddAnimationCurveDlg(QxAddAnimationCurveForm& form, QWidget* parent);
