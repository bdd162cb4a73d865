#pragma once
// The built plug-in files as the program meets them: the registry filled by
// the program's own loader from the build's plug-in folders (once per
// process, never unloaded: the libraries' Qt classes must outlive every
// dialog), their exports, a recording preview target behind the host's
// preview services, and a runner that opens a settings dialog through the
// file's kfm_setup / kfb_setup and drives it once it is shown.

#include "figures/materials/QxPluginRegistry.h"
#include "materials/plugins/QxPluginFolders.h"
#include "materials/plugins/QxPluginHostState.h"
#include "materials/plugins/QxPluginLoader.h"
#include "interfaces/QxPluginRecords.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QMessageBox>
#include <QTimer>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// One built plug-in file and what the host must find in it.
struct QxBuiltPluginIdentity {
    std::string file; // e.g. "checker.kfm"; ".kfb" for a background
    std::u16string displayName;
    std::u16string identifier;
    std::vector<std::string> exports; // every entry point, nothing else

    bool isBackground() const { return file.size() > 4 && file.substr(file.size() - 4) == ".kfb"; }
    std::string path() const {
        return std::string(isBackground() ? KM_PLUGIN_BACKGROUND_DIR : KM_PLUGIN_MATERIAL_DIR) +
               "/" + file;
    }
};

inline std::ostream& operator<<(std::ostream& out, const QxBuiltPluginIdentity& identity) {
    return out << identity.file;
}

// The registry of the built folders, scanned by the program's loader on the
// first call; later calls reuse it.
inline void scanBuiltPlugins() {
    static const bool scanned = [] {
        QxPluginFolders folders;
        folders.programMaterials = std::string(KM_PLUGIN_MATERIAL_DIR) + "/";
        folders.programBackgrounds = std::string(KM_PLUGIN_BACKGROUND_DIR) + "/";
        folders.userMaterials = std::string(KM_PLUGIN_MATERIAL_DIR) + "/no-user-folder/";
        setPluginFolders(folders);
        installPluginScanner();
        QxPluginRegistry::instance().scanMaterials();
        QxPluginRegistry::instance().scanBackgrounds();
        return true;
    }();
    (void)scanned;
}

// The registered module of an identifier (scanning first); false when absent.
inline bool findBuiltPlugin(const QxBuiltPluginIdentity& identity, QxPluginModule& module) {
    scanBuiltPlugins();
    QxPluginModuleHandle handle = nullptr;
    QxPluginRegistry& registry = QxPluginRegistry::instance();
    return identity.isBackground()
               ? registry.findBackgroundPlugin(identity.identifier, module, handle)
               : registry.findMaterialPlugin(identity.identifier, module, handle);
}

// An export of a registered module's library, cast to its type (null when missing).
template <class Entry> Entry builtPluginExport(const QxPluginModule& module, const char* name) {
    return module.library != nullptr ? reinterpret_cast<Entry>(dlsym(module.library, name))
                                     : nullptr;
}

// The settings dialog's setup export (kfb_setup for a background, kfm_setup
// otherwise) of a built file the loader registered; null when missing.
inline QxPluginSetupEntry builtSetupEntry(const QxBuiltPluginIdentity& identity) {
    QxPluginModule module;
    if (!findBuiltPlugin(identity, module)) {
        return nullptr;
    }
    return builtPluginExport<QxPluginSetupEntry>(module, identity.isBackground() ? "kfb_setup"
                                                                                 : "kfm_setup");
}

// A control of a plug-in's dialog by its object name; a missing one fails the test.
template <class T> T* builtDialogControl(QDialog& dialog, const char* id) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Leaves a control as the focus moving elsewhere would.
inline void leaveControl(QWidget* widget) {
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &leave);
}

// Clicks OK (the button named "1") and answers the message box it opens with
// OK; the box's text (empty when none opened).
inline std::u16string clickOkAnsweringMessage(QDialog& dialog) {
    auto text = std::make_shared<QString>();
    QTimer::singleShot(0, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            box->accept();
        }
    });
    dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    return text->toStdU16String();
}

// Installs itself as the open material editor and environment page, so that
// kfm_updatePreview and kfb_updatePreview of the program reach it; records
// each preview's block.
class QxRecordingPreviewTarget : public QxPluginPreviewTarget {
public:
    struct Preview {
        int index = 0;
        std::vector<std::uint8_t> block;
    };
    QxRecordingPreviewTarget() {
        setOpenMaterialEditor(this);
        setOpenEnvironmentPage(this);
    }
    ~QxRecordingPreviewTarget() override {
        setOpenMaterialEditor(nullptr);
        setOpenEnvironmentPage(nullptr);
    }
    QxRecordingPreviewTarget(const QxRecordingPreviewTarget&) = delete;
    QxRecordingPreviewTarget& operator=(const QxRecordingPreviewTarget&) = delete;

    int getEffectCount() const override { return 8; }
    void previewWithBlock(int index, void* data, int size) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        previews.push_back(
            {index, std::vector<std::uint8_t>(bytes, bytes + (size > 0 ? size : 0))});
    }

    std::vector<Preview> previews;
};

// Calls `act` with the application's modal widget of type W once it shows
// (polling every 5 ms, for at most 10 s).
template <class W> void whenModalShows(std::function<void(W&)> act) {
    auto* timer = new QTimer;
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act] {
        if (auto* widget = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            delete waited;
            act(*widget);
        } else if (++*waited > 2000) {
            timer->stop();
            timer->deleteLater();
            delete waited;
            ADD_FAILURE() << "no modal window showed";
        }
    });
    timer->start(5);
}

// Accepts the next message box, its text into `text`.
inline void acceptNextMessageBox(QString& text) {
    whenModalShows<QMessageBox>([&text](QMessageBox& box) {
        text = box.text();
        box.accept();
    });
}

// Opens a plug-in's settings dialog through its setup export with (data,
// size) at `index`, left 800 and top 100, and runs `drive` on the dialog
// once it shows; `drive` ends it (OK or cancel). The setup's result.
inline bool runBuiltSetup(QxPluginSetupEntry setup, void** data, std::int32_t* size,
                          std::int32_t index, std::function<void(QDialog&)> drive) {
    whenModalShows<QDialog>(std::move(drive));
    return setup(data, size, index, 800, 100, 300, 400) != 0;
}

// runBuiltSetup through the built file's own setup export; `steps` drive the
// dialog, and a dialog they leave open (a failed assertion) is cancelled.
inline bool runBuiltSetupDialog(const QxBuiltPluginIdentity& identity, void** data,
                                std::int32_t* size, std::int32_t index,
                                const std::function<void(QDialog&)>& steps) {
    const QxPluginSetupEntry setup = builtSetupEntry(identity);
    if (setup == nullptr) {
        ADD_FAILURE() << identity.file << " not registered";
        return false;
    }
    return runBuiltSetup(setup, data, size, index, [steps](QDialog& dialog) {
        steps(dialog);
        if (dialog.isVisible()) {
            dialog.reject();
        }
    });
}
