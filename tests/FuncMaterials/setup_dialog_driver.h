#pragma once
// Small helpers for driving the glare's and the gradient's settings dialogs
// (with plugin_built_support.h): scripts run on modal windows from inside
// their event loops, controls found by their ids, and blocks owned the way
// a material entry owns them.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// Runs `script` on the modal window that shows next, from inside its event
// loop (the window is shown before its loop runs).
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

// A block of `bytes` from the host's allocator (new[]), as a material entry
// owns it; the plug-in may replace it through the host's services.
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
