#pragma once

#include "figures/basic/QxCameraPathFigure.h"

#include <QDialog>

#include <string>

class QPlainTextEdit;
class Qx3DViewInputEdit;

// Dialog 394 "カメラ経路の属性": the name of a camera path (edit 1098) and a
// read-only information text (1086). The caller fills both strings before
// showing it and takes the name back after OK; nothing is validated.
class QxCameraPathPropertyDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxCameraPathPropertyDlg(QWidget* parent = nullptr);
    ~QxCameraPathPropertyDlg() override;

    // Shows the strings modally; true on OK (name then holds the edited text).
    bool run();

    Qx3DViewInputEdit* nameEdit() const { return nameEdit_; }
    QPlainTextEdit* otherText() const { return other_; }

    void accept() override;

    std::u16string name;
    std::u16string other;

private:
    Qx3DViewInputEdit* nameEdit_ = nullptr;
    QPlainTextEdit* other_ = nullptr;
};

// The attribute dialog that QxCameraPathFigure::editAttributes runs.
class QxCameraPathPropertyDialogRunner : public QxCameraPathAttributeDialog {
public:
    explicit QxCameraPathPropertyDialogRunner(QWidget* parent = nullptr) : parent_(parent) {}
    bool run(std::u16string& name, const std::u16string& otherText) override;

private:
    QWidget* parent_;
};
