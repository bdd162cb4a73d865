#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxAlignVerticesForm.h"

#include <QDialog>

class Qx3DViewInputEdit;

// Dialog 471 "頂点の位置を合わせる": "頂点を合わせる最大距離：" (1843), a
// distance without range limit; a text that is not a number keeps the
// dialog open with the standard message.
class QxAlignVerticesDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int dialogId = 471;
    static constexpr int distanceId = 1843;

    explicit QxAlignVerticesDlg(QxAlignVerticesForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxAlignVerticesForm& form_;
    Qx3DViewInputEdit* distance_ = nullptr;
};

using QxAlignVerticesDialogRunner =
    QxFormDialogRunner<QxAlignVerticesDialog, QxAlignVerticesDlg, QxAlignVerticesForm>;
