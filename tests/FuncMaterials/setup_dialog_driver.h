#pragma once
// Driving a built plug-in's settings dialog from a test: the library opened
// as the host's loader opens it and linked to this program's exported
// services, the live previews recorded through the host's own preview hook
// (an open material editor or environment page), and scripts run on modal
// windows from inside their event loops.

#include "materials/plugins/QxPluginHostState.h"
#include "render/primitives/QxPluginRecords.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The library at `path`, opened once per process (RTLD_LOCAL, as the loader
// does) and kept until exit like the host keeps it; linked to this program.
inline void* setupDriverLibrary(const std::string& path, const char* linkName) {
    static std::map<std::string, void*> opened;
    auto found = opened.find(path);
    if (found == opened.end()) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        found = opened.emplace(path, handle).first;
    }
    if (found->second != nullptr) {
        auto link = reinterpret_cast<QxPluginLinkEntry>(dlsym(found->second, linkName));
        EXPECT_NE(link, nullptr) << linkName;
        if (link != nullptr) {
            void* self = dlopen(nullptr, RTLD_NOW);
            link(self);
            dlclose(self);
        }
    }
    return found->second;
}

template <class Entry> Entry setupDriverEntry(void* library, const char* name) {
    Entry entry = library != nullptr ? reinterpret_cast<Entry>(dlsym(library, name)) : nullptr;
    EXPECT_NE(entry, nullptr) << name;
    return entry;
}

// Stands in for the open material editor (or the environment page) while it
// lives: every preview the plug-in asks for is copied here.
class QxRecordingPreviewTarget : public QxPluginPreviewTarget {
public:
    explicit QxRecordingPreviewTarget(bool background) : background_(background) {
        if (background_) {
            setOpenEnvironmentPage(this);
        } else {
            setOpenMaterialEditor(this);
        }
    }
    ~QxRecordingPreviewTarget() override {
        if (background_) {
            setOpenEnvironmentPage(nullptr);
        } else {
            setOpenMaterialEditor(nullptr);
        }
    }
    QxRecordingPreviewTarget(const QxRecordingPreviewTarget&) = delete;
    QxRecordingPreviewTarget& operator=(const QxRecordingPreviewTarget&) = delete;

    int getEffectCount() const override { return 4; }
    void previewWithBlock(int index, void* data, int size) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        blocks.emplace_back(bytes, bytes + (size > 0 ? size : 0));
        indices.push_back(index);
    }

    std::vector<std::vector<std::uint8_t>> blocks;
    std::vector<int> indices;

private:
    bool background_;
};

// Runs `script` on the next modal window from inside its event loop.
inline void setupDriverWhenModal(std::function<void(QWidget*)> script) {
    QTimer::singleShot(0, qApp, [script] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        script(modal);
    });
}

// The control of `dialog` named `id`; a missing one fails the test.
template <class T> T* setupDriverChild(QWidget* dialog, int id) {
    T* found = dialog->findChild<T*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// A block of `bytes` from the host's allocator, as a material entry owns it.
struct QxSetupDriverBlock {
    QxSetupDriverBlock() = default;
    explicit QxSetupDriverBlock(const std::vector<std::uint8_t>& bytes)
        : data(new std::uint8_t[bytes.size() + 1]), size(static_cast<std::int32_t>(bytes.size())) {
        std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(data));
    }
    ~QxSetupDriverBlock() { delete[] static_cast<std::uint8_t*>(data); }
    QxSetupDriverBlock(const QxSetupDriverBlock&) = delete;
    QxSetupDriverBlock& operator=(const QxSetupDriverBlock&) = delete;

    std::vector<std::uint8_t> bytes() const {
        const auto* p = static_cast<const std::uint8_t*>(data);
        return std::vector<std::uint8_t>(p, p + (size > 0 ? size : 0));
    }

    void* data = nullptr;
    std::int32_t size = 0;
};
