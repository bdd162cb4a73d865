// The program's main: application, Japanese texts of Qt's own dialogs,
// start-up with the command-line paths, event loop, exit.

#include "app/QxProgramMain.h"

#include "app/CMy3DViewApp.h"

#include <QApplication>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

int runKalvenModeller(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KalvenModeller"));
    QApplication::setOrganizationName(QString());
    QApplication::setOrganizationDomain(QString());

    // InitInstance installs the Japanese texts of Qt's own widgets first.
    CMy3DViewApp app;

    // Each argument left after Qt's own options is one path, already split
    // and unquoted by whoever started the program.
    std::vector<std::string> paths;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        paths.push_back(arguments[i].toStdString());
    }

    if (!app.InitInstance(paths)) {
        app.ExitInstance();
        return 1;
    }
    const int rc = QApplication::exec();
    app.ExitInstance();
    return rc;
}
