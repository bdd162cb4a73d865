#pragma once

#include <QDialog>

#include <array>

class QPlainTextEdit;
class Qx3DViewInputEdit;
class QxMaterialButtons;
class QxMaterialSwatch;
class QxTrianglePropertyForm;

// Dialog 172 "三角形の属性": the colour or material and the three points of the
// selected triangles, in user coordinates. The triangle figure fills the form,
// runs the dialog and, on OK, applies the form to its triangles.
class QxTrianglePropertyDlg : public QDialog {
    Q_OBJECT

public:
    // The form is not owned and must outlive the dialog's run.
    explicit QxTrianglePropertyDlg(QxTrianglePropertyForm& form, QWidget* parent = nullptr);
    ~QxTrianglePropertyDlg() override;

    // Shows the form modally; true on OK (the form then holds the values).
    bool run();

    // The edit of coordinate c (0 x, 1 y, 2 z) of point p (0..2).
    Qx3DViewInputEdit* coordinateEdit(int p, int c) const;

    void accept() override;

private:
    void loadControls();

    QxTrianglePropertyForm& form_;
    bool loading_ = false;
    QxMaterialButtons* materialButtons_ = nullptr;
    std::array<Qx3DViewInputEdit*, 9> coordinates_{};
    QPlainTextEdit* info_ = nullptr;
};
