#pragma once

#include <QDialog>

class Qx3DViewInputEdit;
class QToolButton;

// "メタボール形状の近似の度合い": edits the cell size of the document's
// metaball field. The up and down arrows step whole units within 1..10.
class QxMetaApproximationDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxMetaApproximationDlg(QWidget* parent = nullptr);

    // The size shown; set before exec, read after OK.
    float value() const { return value_; }
    void setValue(float value);

    Qx3DViewInputEdit* edit() const { return edit_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    void accept() override;

private:
    // delta -1 for the up arrow, +1 for the down arrow.
    void spin(int delta);
    void readEdit();
    void writeEdit();

    float value_ = 0.0f;
    Qx3DViewInputEdit* edit_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};
