// The close of the main window, the program's shut-down road: the question
// about unsaved changes and the save, then the settings file and the pane
// layout.

#include "app/CMainFrame.h"

#include "app/CMy3DViewApp.h"
#include "app/QxProfile.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxFileWriteError.h"
#include "document/QxNativeDocumentName.h"
#include "exchange/QxFileMenuCommands.h"
#include "geometry/QxException.h"
#include "render/window/QxRenderWnd.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <exception>

namespace {

constexpr const char16_t* saveFilter = u"KalvenModellerファイル (*.kme)|*.kme||";

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::u16string writerMessage(const std::exception& error) {
    // The file system refused the write: the File menu's message and its cause.
    if (const auto* refused = dynamic_cast<const QxFileWriteError*>(&error))
        return cannotWriteMessage + writeFailureCause(refused->systemError());
    if (const auto* known = dynamic_cast<const QxException<int>*>(&error))
        if (!known->message().empty())
            return known->message();
    return u"ファイルを保存できませんでした。";
}

// Holds every view's drawing for as long as it lives.
class QxHeldViews {
public:
    explicit QxHeldViews(Qx3DViewManager& manager) : manager_(manager) { manager_.beginUpdate(); }
    ~QxHeldViews() { manager_.endUpdate(); }
    QxHeldViews(const QxHeldViews&) = delete;
    QxHeldViews& operator=(const QxHeldViews&) = delete;

private:
    Qx3DViewManager& manager_;
};

} // namespace

bool CMainFrame::confirmCloseDocument() {
    if (!doc.isModified())
        return true;
    QxDocumentPrompts* prompts = doc.prompts();
    if (prompts == nullptr)
        return true;
    const std::string& current = doc.pathName();
    const std::u16string name = current.empty() ? std::u16string(CMy3DViewDoc::untitledName)
                                                : QString::fromStdString(current).toStdU16String();
    switch (prompts->askYesNoCancel(name + u"への変更を保存しますか？")) {
    case QxDocumentPrompts::Answer::cancel:
        return false;
    case QxDocumentPrompts::Answer::no:
        return true;
    case QxDocumentPrompts::Answer::yes:
        break;
    }

    // The path and the modified flag stay as they are: the save at close
    // only keeps the changes.
    std::u16string failure;
    {
        QxHeldViews held(*manager);
        std::string path = current;
        if (path.empty() || !hasNativeDocumentExtension(path)) {
            // An exchange file opened as the document is never overwritten.
            std::optional<std::string> chosen = prompts->chooseSavePath(saveFilter);
            if (!chosen)
                return false;
            path = *chosen;
            app.setLastFolder(folderOf(path));
        }
        try {
            doc.writeWholeDocument(path);
            return true;
        } catch (const std::exception& error) {
            failure = writerMessage(error);
        } catch (...) {
            failure = u"ファイルを保存できませんでした。";
        }
    }
    // The views are released; the program runs on with the changes kept.
    prompts->showError(failure);
    return false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (closing) {
        // The shut-down already ran: a second close asks nothing again.
        event->accept();
        return;
    }
    if (isExtensionRunning()) {
        // An extension's command runs below this close: the close follows
        // once it has returned.
        closeAfterExtension = true;
        event->ignore();
        return;
    }
    if (manager->waitingForSelection) {
        // The close runs after the waiting command has returned.
        manager->OnSelectionWaitEnded(1);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        event->ignore();
        return;
    }
    if (const QxRenderWnd* render = manager->renderWindow();
        render != nullptr && render->rendering.load()) {
        // A render reads the document until it ends: the program waits.
        event->ignore();
        return;
    }
    manager->setInteractionHandler(0);
    if (!confirmCloseDocument()) {
        event->ignore();
        return;
    }
    killAutoSaveTimer();
    exitExtensions();
    // The render window's end pane is closed first: the window's size
    // stored next does not include it.
    if (QxRenderWnd* render = manager->renderWindow())
        render->requestRelayout(false);
    app.saveSettings();
    if (std::unique_ptr<QSettings> profile = openProfile()) {
        savePaneLayout(*profile);
        saveWorkspaceState(*profile);
    }
    closing = true;
    event->accept();
    closeEveryOtherWindow();
    // The program ends with its main window, whatever else is still shown or
    // counted as a window by Qt (a floating pane, the render window).
    if (app.quitsWithMainWindow)
        QCoreApplication::quit();
}

void CMainFrame::closeEveryOtherWindow() {
    // A pane's own close stops what it runs (a playback); a window that
    // refuses its close is hidden all the same.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible())
            continue;
        if (!window->close())
            window->hide();
    }
}
