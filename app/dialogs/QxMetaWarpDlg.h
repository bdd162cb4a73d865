#pragma once

#include "metaball/QxMetaWarpEditor.h"

#include <QDialog>

class Qx3DViewInputEdit;
class QLabel;

// The warp dialog "変形": eight groups of X/Y/Z fields numbered in the order
// the warp applies them. OK stays open on values the warp cannot take.
class QxMetaWarpDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxMetaWarpDlg(const QxMetaWarpDialogValues& values, QWidget* parent = nullptr);

    // The values; after OK the confirmed ones.
    const QxMetaWarpDialogValues& values() const { return values_; }

    // The edit of a group and axis (0 X, 1 Y, 2 Z).
    Qx3DViewInputEdit* edit(QxMetaWarpField field, int axis) const;

    // A dialog run for editMetaWarp that shows this dialog modally.
    static QxMetaWarpDialogRun runner(QWidget* parent);

    void accept() override;

private:
    struct Group {
        QxMetaWarpField field;
        const char* title;
        int ids[3];
        QxMetaWarpDialogValues::Triple QxMetaWarpDialogValues::*member;
    };
    static const Group groups[8];

    void readEdits();

    QxMetaWarpDialogValues values_;
    Qx3DViewInputEdit* edits_[8][3] = {};
};
