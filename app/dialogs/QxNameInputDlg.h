#pragma once

#include <QDialog>
#include <QString>

class Qx3DViewInputEdit;

// The one-line name input (IDD 242): a caption, a read-only prompt (1003)
// and the name (1294, any text). The caller sets the proposed name, runs the
// dialog and takes the name after OK; an empty name is accepted.
class QxNameInputDlg : public QDialog {
    Q_OBJECT

public:
    QxNameInputDlg(const QString& title, const QString& prompt, QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    QString name;

private:
    Qx3DViewInputEdit* name_ = nullptr;
};
