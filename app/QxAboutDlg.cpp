/*
 * Builds a small dialog from two labels and an OK button, taking the version from the application
 * class's constants.
 */
#include "app/QxAboutDlg.h"

#include "app/CMy3DViewApp.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

QxAboutDlg::QxAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("本ソフトウェアの情報"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("KalvenModeller"), this);
    name->setObjectName(QStringLiteral("ProgramName"));
    // The label's font is copied and changed, so its family and size are kept.
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);
    auto* version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("ProgramVersion"));
    layout->addWidget(version);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString QxAboutDlg::versionText() {
    // Each arg() fills the lowest-numbered marker left, so the major number must come first: 2
    // then 8 gives "Version 2.8".
    return QStringLiteral("Version %1.%2")
        .arg(CMy3DViewApp::productMajor)
        .arg(CMy3DViewApp::productMinor);
}
