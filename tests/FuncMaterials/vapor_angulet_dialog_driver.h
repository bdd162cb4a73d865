#pragma once
// Drives a plug-in's settings dialog through the built library's kfm_setup:
// loads the module as the host does (RTLD_LOCAL), links it to this program's
// exported host services, records the live previews through a stand-in for
// the open material editor, and acts on the modal dialog once it shows.

#include "materials/plugins/QxPluginHostState.h"
#include "render/primitives/QxPluginRecords.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The built module, loaded once per program and kept (as the host keeps it).
class QxDialogDriverModule {
public:
    explicit QxDialogDriverModule(const std::string& fileName) {
        const std::string path = std::string(KM_PLUGIN_MATERIAL_DIR) + "/" + fileName;
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            return;
        }
        setup = reinterpret_cast<QxPluginSetupEntry>(dlsym(handle_, "kfm_setup"));
        auto link = reinterpret_cast<QxPluginLinkEntry>(dlsym(handle_, "kfm_link"));
        void* self = dlopen(nullptr, RTLD_NOW);
        if (link != nullptr) {
            link(self);
        }
        dlclose(self);
    }
    bool loaded() const { return handle_ != nullptr && setup != nullptr; }

    QxPluginSetupEntry setup = nullptr;

private:
    void* handle_ = nullptr;
};

// Stands in for the open material editor: records every preview block.
class QxDialogDriverPreviews : public QxPluginPreviewTarget {
public:
    QxDialogDriverPreviews() { setOpenMaterialEditor(this); }
    ~QxDialogDriverPreviews() override { setOpenMaterialEditor(nullptr); }
    int getEffectCount() const override { return 8; }
    void previewWithBlock(int index, void* data, int size) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        blocks.emplace_back(bytes, bytes + size);
        indices.push_back(index);
    }
    float floatAt(std::size_t preview, std::size_t offset) const {
        float v;
        std::memcpy(&v, blocks.at(preview).data() + offset, sizeof v);
        return v;
    }
    std::vector<std::vector<std::uint8_t>> blocks;
    std::vector<int> indices;
};

// Calls `act` with the first modal dialog to show (polling, since the
// dialog's exec() blocks the caller).
inline void whenDialogDriverModal(std::function<void(QDialog*)> act,
                                  std::function<bool(QWidget*)> accepts = nullptr) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act),
                                               accepts = std::move(accepts)] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog == nullptr || !dialog->isVisible() || (accepts && !accepts(modal))) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// Arms a catcher for the next message box: records its text and closes it.
inline void catchDialogDriverMessage(QString* text) {
    whenDialogDriverModal(
        [text](QDialog* box) {
            *text = static_cast<QMessageBox*>(box)->text();
            box->done(QMessageBox::Ok);
        },
        [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; });
}

// A block from the host's own allocator, as a material entry holds it.
struct QxDialogDriverBlock {
    explicit QxDialogDriverBlock(const std::vector<std::uint8_t>& bytes) {
        size = static_cast<std::int32_t>(bytes.size());
        if (size > 0) {
            auto* p = new std::uint8_t[bytes.size()];
            std::memcpy(p, bytes.data(), bytes.size());
            data = p;
        }
    }
    ~QxDialogDriverBlock() { delete[] static_cast<std::uint8_t*>(data); }
    QxDialogDriverBlock(const QxDialogDriverBlock&) = delete;
    QxDialogDriverBlock& operator=(const QxDialogDriverBlock&) = delete;
    std::vector<std::uint8_t> bytes() const {
        const auto* p = static_cast<const std::uint8_t*>(data);
        return std::vector<std::uint8_t>(p, p + (size > 0 ? size : 0));
    }
    float floatAt(std::size_t offset) const {
        float v;
        std::memcpy(&v, static_cast<const std::uint8_t*>(data) + offset, sizeof v);
        return v;
    }
    void* data = nullptr;
    std::int32_t size = 0;
};
