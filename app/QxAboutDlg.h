#pragma once
// "本ソフトウェアの情報": the program's name and version.

#include <QDialog>
#include <QString>

class QxAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit QxAboutDlg(QWidget* parent = nullptr);

    // "Version 2.8".
    static QString versionText();
};
