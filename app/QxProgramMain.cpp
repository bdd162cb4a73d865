// The program's main: application, Japanese texts of Qt's own dialogs,
// start-up with the command-line paths, event loop, exit.

#include "app/QxProgramMain.h"

#include "app/CMy3DViewApp.h"

#include "document/QxOutOfMemory.h"
#include "document/QxResourceShortage.h"
#include "geometry/QxParallelTeam.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include <cstdlib>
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
    // The parallel layer starts its workers first, while threads can be had;
    // no pass starts one later. It takes at most half of the threads the
    // process may still start, leaving the rest to the toolkit and the GL
    // driver. Mesa's software driver would start one rasterizer for every
    // processor of the machine, whatever the process may run on; it gets the
    // team's size instead (as a user's own LP_NUM_THREADS would), so that
    // under a thread limit it leaves Qt's own threads room: Qt waits for
    // ever for a job of its thread pool whose thread could not start.
    const int team = QxParallelTeam::largestSize();
    if (std::getenv("LP_NUM_THREADS") == nullptr)
        setenv("LP_NUM_THREADS", std::to_string(team).c_str(), 0);

    QxGuardedApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KalvenModeller"));
    QApplication::setOrganizationName(QString());
    QApplication::setOrganizationDomain(QString());
    // Qt's accessibility bridge starts its D-Bus thread now, before the
    // parallel layer's team and the GL driver's threads: Qt waits for that
    // thread wherever it first asks for the session bus (the bridge, as the
    // first widget changes), and under a low thread limit a later start would
    // find no thread left and the window would never appear.
    QAccessible::isActive();

    // InitInstance installs the Japanese texts of Qt's own widgets first.
    CMy3DViewApp app;

    // Each argument left after Qt's own options is one path, already split
    // and unquoted by whoever started the program.
    std::vector<std::string> paths;
    try {
        const QStringList arguments = QApplication::arguments();
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            paths.push_back(arguments[i].toStdString());
        }
    } catch (const std::bad_alloc&) {
        app.reportStartupShortage(outOfMemoryMessage);
        return 1;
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
