#pragma once
// Drives a built material plug-in's settings dialog through its kfm_setup,
// as the host does: the library opened RTLD_LOCAL and linked to this
// program's exported services, the live previews recorded by a stand-in for
// the open material editor, and the dialog worked by steps that run once it
// is shown.

#include "materials/plugins/QxPluginHostState.h"
#include "render/primitives/QxPluginRecords.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <dlfcn.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Stands in for the material editor: every preview's block is copied.
class QxRecordingPreviewTarget : public QxPluginPreviewTarget {
public:
    struct Preview {
        int index = 0;
        std::vector<std::uint8_t> block;
    };

    QxRecordingPreviewTarget() { setOpenMaterialEditor(this); }
    ~QxRecordingPreviewTarget() override { setOpenMaterialEditor(nullptr); }
    QxRecordingPreviewTarget(const QxRecordingPreviewTarget&) = delete;
    QxRecordingPreviewTarget& operator=(const QxRecordingPreviewTarget&) = delete;

    int getEffectCount() const override { return 8; }
    void previewWithBlock(int index, void* data, int size) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        previews.push_back({index, std::vector<std::uint8_t>(bytes, bytes + (size > 0 ? size : 0))});
    }

    std::vector<Preview> previews;
};

// The plug-in file `name` of the build's material folder, opened and linked
// once for the program's life; null when it cannot be opened.
inline void* openLinkedMaterialPlugin(const std::string& name) {
    const std::string path = std::string(KM_PLUGIN_MATERIAL_DIR) + "/" + name;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle != nullptr) {
        return handle;
    }
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return nullptr;
    }
    auto link = reinterpret_cast<QxPluginLinkEntry>(dlsym(handle, "kfm_link"));
    if (link != nullptr) {
        link(dlopen(nullptr, RTLD_NOW));
    }
    return handle;
}

// Runs kfm_setup of `handle` on (data, size) with the entry index, left
// 800, top 100; `steps` run on the dialog once it is shown. A dialog the
// steps leave open is cancelled. Returns kfm_setup's answer.
inline bool runMaterialSetup(void* handle, void** data, std::int32_t* size, std::int32_t index,
                             const std::function<void(QDialog&)>& steps) {
    auto setup = reinterpret_cast<QxPluginSetupEntry>(dlsym(handle, "kfm_setup"));
    if (setup == nullptr) {
        return false;
    }
    QTimer::singleShot(0, [steps] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        steps(*dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    return setup(data, size, index, 800, 100, 300, 400) != 0;
}

// Clicks the push button `id` and answers the message box it opens, if
// any, with OK; returns the box's text (empty without a box).
inline std::u16string clickExpectingMessage(QDialog& dialog, const char* id) {
    auto text = std::make_shared<QString>();
    QTimer::singleShot(0, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
            } else {
                box->reject();
            }
        }
    });
    dialog.findChild<QPushButton*>(QString::fromLatin1(id))->click();
    return text->toStdU16String();
}

// The focus leaving a control, as the dialog sees it.
inline void sendFocusLeave(QWidget* widget) {
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &leave);
}
