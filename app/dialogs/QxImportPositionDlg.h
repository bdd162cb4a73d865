#pragma once
// Dialog 230 "読み込む場所を指定": where Import puts the figures it read.
// Radios 1260 "三次元カーソルの位置にあわせる" (where 0) and 1261
// "ファイルの位置を変更しない" (where 1); radios 1263 "カーソルのサイズに合わせる"
// (how 0), 1265 "位置のみを合わせる" (how 1) and 1267 "比率を変更しない" (how 2),
// disabled while where is 1. Only an OK button; however the dialog closes
// (OK, Escape, the window's close box), the choices are read back.

#include <QDialog>

class QxCursorPlacementPanel;

class QxImportPositionDlg : public QDialog {
    Q_OBJECT

public:
    QxImportPositionDlg(int where, int how, QWidget* parent = nullptr);
    ~QxImportPositionDlg() override;

    // Reads the radios back, then closes.
    void done(int result) override;

    int where = 1;
    int how = 0;

private:
    QxCursorPlacementPanel* choices_ = nullptr; // radios 1260 ... 1267
};
