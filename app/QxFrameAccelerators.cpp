#include "app/QxFrameAccelerators.h"

#include "app/QxApplicationState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

QKeyCombination withoutKeypad(QKeyCombination key) {
    return QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
}

// Sees every key press of the application and passes those meant for the
// dialog's focus widget to the pre-translation, once each: a key that the
// focus widget ignores travels on to its parents as the same event.
class FrameAcceleratorFilter : public QObject {
public:
    explicit FrameAcceleratorFilter(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !dialog_ || !watched->isWidgetType()) {
            return false;
        }
        auto* receiver = static_cast<QWidget*>(watched);
        if (receiver->window() != dialog_) {
            return false;
        }
        QWidget* focus = QApplication::focusWidget();
        const bool firstReceiver = focus != nullptr ? receiver == focus : receiver == dialog_;
        if (firstReceiver) {
            translateFrameAccelerators(dialog_, static_cast<QKeyEvent*>(event));
        }
        // The dialog still gets the key.
        return false;
    }

private:
    QPointer<QWidget> dialog_;
};

} // namespace

void QxFrameAcceleratorTable::add(const QKeySequence& key, int command) {
    if (key.isEmpty()) {
        return;
    }
    const QKeyCombination first = withoutKeypad(key[0]);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto& entry) { return entry.first == first; });
    if (found != entries_.end()) {
        found->second = command;
    } else {
        entries_.emplace_back(first, command);
    }
}

void QxFrameAcceleratorTable::clear() {
    entries_.clear();
}

std::optional<int> QxFrameAcceleratorTable::find(QKeyCombination key) const {
    const QKeyCombination wanted = withoutKeypad(key);
    for (const auto& [combination, command] : entries_) {
        if (combination == wanted) {
            return command;
        }
    }
    return std::nullopt;
}

QxFrameAcceleratorTable& frameAcceleratorTable() {
    static QxFrameAcceleratorTable table;
    return table;
}

bool translateFrameAccelerators(QWidget* dialog, QKeyEvent* event) {
    if (dialog == nullptr || event == nullptr || event->type() != QEvent::KeyPress ||
        !applicationState().acceleratorEnabled) {
        return false;
    }
    const QxFrameAcceleratorTable& table = frameAcceleratorTable();
    const std::optional<int> command = table.find(event->keyCombination());
    if (!command || !table.runCommand) {
        return false;
    }
    // The key is still on its way to the dialog, and the command may close or
    // delete the dialog: it runs once the key has been delivered, through the
    // table's runner of that moment (the frame may be gone by then).
    QMetaObject::invokeMethod(
        qApp,
        [id = *command] {
            const QxFrameAcceleratorTable& current = frameAcceleratorTable();
            if (current.runCommand) {
                current.runCommand(id);
            }
        },
        Qt::QueuedConnection);
    return true;
}

void installFrameAccelerators(QWidget* dialog) {
    if (dialog != nullptr) {
        new FrameAcceleratorFilter(dialog);
    }
}
