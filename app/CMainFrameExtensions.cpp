// The main window's command extensions: found when the window is made,
// listed under "拡張(&X)" at the end of the menu bar, run on their command,
// initialised after start-up and told when the window closes.

#include "app/CMainFrame.h"

#include "api/QxExtensionList.h"
#include "app/dialogs/QxEditPluginsDlg.h"
#include "app/QxShellHelpers.h"
#include "app/QxToolBarsCustomizeDialog.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QString>

namespace {

const QString extensionMenuTitle = QStringLiteral("拡張(&X)");
constexpr int editExtensionsCommand = 33673;

std::string userExtensionFolder() {
    const std::string userData = getAppDataFolder();
    return userData.empty() ? std::string() : userData + "/KalvenModeller/Plugins/";
}

QIcon extensionMenuIcon(const QxExtensionBitmap& bitmap) {
    const int stride = (bitmap.width * 3 + 3) & ~3;
    const QImage image(bitmap.pixels.data(), bitmap.width, bitmap.height, stride,
                       QImage::Format_BGR888);
    return QIcon(QPixmap::fromImage(image.copy()));
}

} // namespace

void CMainFrame::registerExtensionFolders() {
    extensionList = std::make_unique<QxExtensionList>();
    extensionList->registerFolders(getProgramFolder() + "/Plugins/", userExtensionFolder());
    QxCommand edit{editExtensionsCommand, u"拡張機能の追加/削除(&A)...",
                   u"拡張機能を追加したり削除します。", u"拡張機能の追加/削除", {}, {}, {}};
    edit.handler = [this] { OnEditExtensions(); };
    edit.update = [this] { return QxCommandState{!isExtensionRunning(), false}; };
    commands().add(std::move(edit));
    confirmEditExtensions = [this] {
        return QMessageBox::warning(this, QStringLiteral("KalvenModeller"),
                                    QStringLiteral("拡張機能ファイル(*.so)はプログラムの一種です。\n"
                                                   "信用できないファイルは危険であるため、読み込まないで下さい。"),
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    editExtensionsRunner = [](QxEditPluginsDlg& dialog) { dialog.exec(); };
    // A reset of the menu bar in the customisation appends the menu again.
    extensionMenuRebuilder() = [](CMainFrame& frame) { frame.buildExtensionMenu(); };
}

bool CMainFrame::registerExtension(const std::string& path) {
    return extensionList->registerExtension(path);
}

void CMainFrame::initExtensions() {
    // Files left out for a km_ name this program lacks are named once, so
    // that their authors learn why the command is missing.
    const auto& unresolved = extensionList->unresolvedFiles();
    if (!unresolved.empty()) {
        QString text = QStringLiteral("次の拡張機能は、このプログラムにない関数を使うため読み込めませんでした。");
        for (const auto& [path, name] : unresolved)
            text += QStringLiteral("\n%1: %2").arg(QString::fromStdString(path),
                                                    QString::fromStdString(name));
        QMessageBox::warning(this, QStringLiteral("KalvenModeller"), text);
    }
    extensionList->initExtensions();
}

void CMainFrame::exitExtensions() { extensionList->exitExtensions(); }

void CMainFrame::unloadExtension(int n, bool callExit) {
    if (n >= 0)
        extensionList->unloadExtension(static_cast<std::size_t>(n), callExit);
}

bool CMainFrame::isExtensionRunning() const {
    return extensionList && extensionList->executingExtension >= 0;
}

void CMainFrame::buildExtensionMenu() {
    // The old menu goes first (it is the last top-level item when present).
    if (extensionMenuRoot != nullptr) {
        menuBar()->removeAction(extensionMenuRoot->menuAction());
        extensionMenuRoot->deleteLater();
        extensionMenuRoot = nullptr;
    }
    const QxExtensionMenuItem tree = extensionList->menuTree();
    if (tree.children.empty()) {
        menuBar()->adjustSize();
        return;
    }
    auto* root = new QMenu(extensionMenuTitle, this);
    root->setObjectName(QStringLiteral("ExtensionMenu"));
    auto fill = [this](auto& self, QMenu& menu, const QxExtensionMenuItem& level) -> void {
        for (const QxExtensionMenuItem& item : level.children) {
            const QString text = QString::fromStdU16String(item.text);
            if (item.commandId == 0) {
                self(self, *menu.addMenu(text), item);
                continue;
            }
            QAction* command = menu.addAction(text);
            const int id = item.commandId;
            command->setData(id);
            command->setEnabled(!isExtensionRunning());
            const QxExtensionEntry& entry = extensionList->entries()[static_cast<std::size_t>(item.extension)];
            if (entry.bitmap)
                command->setIcon(extensionMenuIcon(*entry.bitmap));
            connect(command, &QAction::triggered, this, [this, id] { OnExtensionCommand(id); });
            // The prompt while the item is highlighted, with the mouse-button
            // words as the current option has them.
            connect(command, &QAction::hovered, this, [this, id] {
                const std::u16string* message = extensionList->messageOf(id);
                setStatusMessage(message != nullptr ? *message : std::u16string());
            });
        }
    };
    fill(fill, *root, tree);
    // The items follow the running state whenever the menu opens.
    connect(root, &QMenu::aboutToShow, this, [this, root] {
        const bool enabled = !isExtensionRunning();
        for (QAction* item : root->findChildren<QAction*>())
            if (item->data().isValid())
                item->setEnabled(enabled);
    });
    menuBar()->addMenu(root);
    extensionMenuRoot = root;
    menuBar()->adjustSize();
}

void CMainFrame::OnExtensionCommand(int id) {
    // One extension command at a time: its modal waits keep events flowing.
    if (isExtensionRunning())
        return;
    const QxExtensionRunResult result =
        extensionList->execute(id, [this] { manager->resetToDefaultInteraction(); }, {});
    QxDocumentPrompts* prompts = doc.prompts();
    if (result == QxExtensionRunResult::fileNotFound && prompts != nullptr)
        prompts->showError(u"拡張機能ファイルが見つかりませんでした。");
    else if (result == QxExtensionRunResult::notAnExtension && prompts != nullptr)
        prompts->showError(u"拡張機能ファイルが壊れているか、拡張機能ファイルではありません。");
    scheduleCommandStateUpdate();
    if (closeAfterExtension) {
        closeAfterExtension = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void CMainFrame::OnEditExtensions() {
    if (isExtensionRunning() || !confirmEditExtensions || !confirmEditExtensions())
        return;
    {
        QxEditPluginsDlg dialog(*extensionList, userExtensionFolder(), this);
        if (editExtensionsRunner)
            editExtensionsRunner(dialog);
        // The extensions added in this run are initialised now.
        dialog.form().initAdded();
    }
    buildExtensionMenu();
}
