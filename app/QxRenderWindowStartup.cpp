/*
 * Creates the rendering window at start-up, hidden, and connects it to the rest of the program.
 * The window reaches the frame and the application through a host object filled with callbacks for
 * commands, the autosave timer, folders, path choice and errors. The view manager takes ownership,
 * and the start command looks the window up there each time it runs. Creation needs the main frame
 * and the view manager to exist already.
 */
#include "app/QxRenderWindowStartup.h"

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxBmpFileIODlg.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/render/QxRenderWndDialogsQt.h"
#include "app/render/QxRenderWndFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "render/window/QxRenderWnd.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QFileInfo>
#include <QMessageBox>

#include <memory>
#include <utility>

namespace {

constexpr int startRenderingCommand = 33155;

// The replaceable chooser, made on first use. While it is empty, the file dialog is used.
QxRenderImagePathChooser& renderImagePathChooser() {
    static QxRenderImagePathChooser chooser;
    return chooser;
}

std::optional<std::string> chooseRenderImagePath(const QxRenderImagePathRequest& request,
                                                 QWidget* mainFrame) {
    if (renderImagePathChooser())
        return renderImagePathChooser()(request);
    QWidget* parent = request.owner != nullptr ? request.owner : mainFrame;
    QxBmpFileIODlg dialog(6, QString::fromStdU16String(request.defaultExtension), false, parent,
                          QString::fromStdString(request.startFolder),
                          QString::fromStdU16String(request.filter), parent);
    const QStringList filters = dialog.nameFilters();
    // filterIndex counts from 1, so 2 selects filters[1]. Zero or a number past the end leaves the
    // dialog's own selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath().toStdString();
}

void showRenderError(CMy3DViewApp& app, const std::u16string& text) {
    // The document's prompts come first, then the application's; the plain message box serves when
    // neither exists. The cast gives both branches of the conditional the same pointer type.
    QxDocumentPrompts* prompts =
        app.document != nullptr && app.document->prompts() != nullptr
            ? app.document->prompts()
            : static_cast<QxDocumentPrompts*>(app.prompts.get());
    if (prompts != nullptr) {
        prompts->showError(text);
        return;
    }
    QMessageBox::warning(app.mainFrame, QString(), QString::fromStdU16String(text));
}

// The callbacks outlive this function, so they capture the two pointers by value; capturing the
// locals by reference would leave them dangling. The frame and the application must outlive the
// host.
QxRenderWndHost makeRenderWindowHost(CMy3DViewApp& app, CMainFrame& frame) {
    CMainFrame* main = &frame;
    CMy3DViewApp* program = &app;
    QxRenderWndHost host;
    host.setCommandsEnabled = [main](bool on) {
        // The flag is set before the states are updated, so the update already sees the new value.
        main->commandsEnabled = on;
        main->updateCommandStates();
    };
    host.isAutoSaveTimerRunning = [main] { return main->isAutoSaveTimerRunning(); };
    host.stopAutoSaveTimer = [main] { main->killAutoSaveTimer(); };
    host.startAutoSaveTimer = [main] { main->startAutoSaveTimer(); };
    host.lastFolder = [program] { return program->lastFolder; };
    host.setLastFolder = [program](const std::string& folder) { program->setLastFolder(folder); };
    host.chooseImagePath = [main](const QxRenderImagePathRequest& request) {
        return chooseRenderImagePath(request, main);
    };
    host.showError = [program](const std::u16string& text) { showRenderError(*program, text); };
    return host;
}

// 33155: the window shown on top, then its own render command.
void installStartRenderingCommand(CMainFrame& frame, Qx3DViewManager& manager) {
    Qx3DViewManager* views = &manager;
    frame.commands().setHandler(startRenderingCommand, [views] {
        // Looked up on every call rather than captured, so a window that has gone in the meantime
        // is noticed. The cast gives null for a missing window and for one of another type.
        auto* window = dynamic_cast<QxRenderWndFrame*>(views->toolWindows().render);
        if (window == nullptr)
            return;
        window->show();
        // Queued, so the command runs from the event loop after this handler has returned. With
        // the window as context, Qt drops the call if the window is destroyed first.
        QMetaObject::invokeMethod(
            window, [window] { window->runCommand(QxRenderWndFrame::renderCommand); },
            Qt::QueuedConnection);
    });
    // The state is worked out anew at each update and follows whether the manager has a render
    // window at that moment.
    frame.commands().setUpdate(startRenderingCommand, [views] {
        return QxCommandState{views->toolWindows().render != nullptr, false};
    });
}

} // namespace

// Replaces the dialog for later requests; passing an empty function brings the dialog back.
void setRenderImagePathChooser(QxRenderImagePathChooser chooser) {
    renderImagePathChooser() = std::move(chooser);
}

// May be called again: an existing window is returned and nothing is installed twice. Null means
// that the main frame or the view manager is not there yet.
QxRenderWndFrame* createRenderWindow(CMy3DViewApp& app) {
    if (app.mainFrame == nullptr || app.viewManager == nullptr)
        return nullptr;
    Qx3DViewManager& manager = *app.viewManager;
    if (auto* existing = dynamic_cast<QxRenderWndFrame*>(manager.toolWindows().render))
        return existing;
    auto window = std::make_unique<QxRenderWndFrame>(manager, app.document, app.mainFrame,
                                                     makeRenderWindowHost(app, *app.mainFrame));
    // The plain pointer is taken before ownership moves to the manager, since window is null
    // afterwards. The call below also uses it for core(), as the order in which arguments are
    // evaluated is not fixed.
    QxRenderWndFrame* frame = window.get();
    // 640 × 480 and centred, still hidden; the view manager keeps it.
    frame->core().placeAtStartUp();
    manager.setRenderWindow(&frame->core(), std::move(window), frame);
    installStartRenderingCommand(*app.mainFrame, manager);
    // The image size dialog and the setup sheet (32867, 32870).
    installRenderWndDialogsQt();
    // Comes last, so that the update finds both the new window and the command's state function.
    app.mainFrame->updateCommandStates();
    return frame;
}
