/*
 * Connects the plug-in system to the running application: installPluginHost sets the search
 * folders, the scanner, the wait cursor and the displacement query, and removePluginHost undoes
 * the hooks around the unloading. prepareProgram installs the host before it makes the first
 * document, and ExitInstance removes it once the frame and the document are gone.
 */
#include "app/CMy3DViewAppPlugins.h"

#include "app/QxShellHelpers.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "materials/plugins/QxPluginFolders.h"
#include "materials/plugins/QxPluginLoader.h"
#include "materials/plugins/QxPluginWaitCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace {

// The scan may run on the document loader thread: the cursor belongs to the
// user-interface thread alone.
void showPluginScanCursor(bool busy) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        return;
    }
    if (busy) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

int bindingDisplacesGeometry(const QxFunctionalMaterial& binding) {
    return binding.isDisplacement() ? 1 : 0;
}

} // namespace

void installPluginHost() {
    QxPluginFolders folders;
    const std::string program = getProgramFolder();
    folders.programMaterials = program + "/FunctionalMaterials/";
    folders.programBackgrounds = program + "/FunctionalBackgrounds/";
    const std::string appData = getAppDataFolder();
    // An empty data folder leaves userMaterials unset; joined anyway, it would give a path
    // starting at the file system's root.
    if (!appData.empty()) {
        folders.userMaterials = appData + "/KalvenModeller/FunctionalMaterials/";
    }
    setPluginFolders(folders);
    installPluginScanner();
    setPluginWaitCursorHook(&showPluginScanCursor);
    setDisplacementQuery(&bindingDisplacesGeometry);
}

void removePluginHost() {
    // The query goes first, so that it cannot reach a binding whose library is being closed.
    setDisplacementQuery(nullptr);
    unloadFunctionalMaterialPlugins();
    unloadBackgroundPlugins();
    setPluginWaitCursorHook(nullptr);
}
