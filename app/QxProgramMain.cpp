// The program's main: application, Japanese texts of Qt's own dialogs,
// start-up with the command-line paths, event loop, exit.

#include "app/QxProgramMain.h"

#include "app/CMy3DViewApp.h"

#include "document/QxOutOfMemory.h"
#include "document/QxResourceShortage.h"
#include "geometry/QxParallelTeam.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include <memory>
#include <new>
#include <system_error>
#include <string>
#include <vector>

namespace {

// Every event (a command, an operation's window or mouse, a timer) passes
// here: the heap running out in one of them is said, not the end of the
// program. Commands and operations take back what they had built first.
class QxGuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            QMessageBox::critical(activeWindow(), applicationName(),
                                  QString::fromUtf16(outOfMemoryMessage));
            return false;
        } catch (const std::system_error& error) {
            if (!isThreadShortage(error))
                throw;
            QMessageBox::critical(activeWindow(), applicationName(),
                                  QString::fromUtf16(threadShortageMessage));
            return false;
        }
    }
};

} // namespace

int runKalvenModeller(int argc, char** argv) {
    QxGuardedApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KalvenModeller"));
    QApplication::setOrganizationName(QString());
    QApplication::setOrganizationDomain(QString());

    // InitInstance installs the Japanese texts of Qt's own widgets first.
    CMy3DViewApp app;
    // The parallel layer starts its workers now, while threads can be had;
    // no pass starts one later.
    QxParallelTeam::size();

    // Each argument left after Qt's own options is one path, already split
    // and unquoted by whoever started the program.
    std::vector<std::string> paths;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        paths.push_back(arguments[i].toStdString());
    }

    return runProgramEventLoop(app, paths);
}

int runProgramEventLoop(CMy3DViewApp& app, const std::vector<std::string>& paths) {
    if (!app.InitInstance(paths)) {
        app.ExitInstance();
        return 1;
    }
    app.quitsWithMainWindow = true;
    const int rc = QApplication::exec();
    app.quitsWithMainWindow = false;
    app.ExitInstance();
    return rc;
}
