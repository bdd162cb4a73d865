/*
 * Moves the shortcut table between the frame's actions, the registry's defaults and the profile.
 * The table is a flat list of command id and portable key text, so a command with two keys has two
 * entries. Loading and saving touch the profile only; a loaded or default table takes effect once
 * applyFrameShortcuts has put it on the actions and the accelerator table.
 */
#include "app/QxFrameShortcuts.h"

#include "app/CMainFrame.h"
#include "app/QxFrameAccelerators.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QSettings>

#include <map>

namespace {

constexpr const char* shortcutsArray = "Customization/Shortcuts";

// Portable text does not vary with the platform or the interface language, so it suits storing and
// comparing; shortcutDisplayText makes the native form for showing.
std::string portableText(const QKeySequence& key) {
    return key.toString(QKeySequence::PortableText).toStdString();
}

} // namespace

std::vector<QxShortcutAssignment> frameShortcuts(CMainFrame& frame) {
    std::vector<QxShortcutAssignment> table;
    for (const QxCommand& command : frame.commands().all())
        if (const QAction* item = frame.action(command.id))
            for (const QKeySequence& key : item->shortcuts())
                if (!key.isEmpty())
                    table.push_back({command.id, portableText(key)});
    return table;
}

std::vector<QxShortcutAssignment> defaultFrameShortcuts(CMainFrame& frame) {
    std::vector<QxShortcutAssignment> table;
    for (const QxCommand& command : frame.commands().all()) {
        if (command.key.empty() || frame.action(command.id) == nullptr)
            continue;
        const QKeySequence key(QString::fromStdString(command.key));
        if (!key.isEmpty())
            table.push_back({command.id, portableText(key)});
    }
    return table;
}

void applyFrameShortcuts(CMainFrame& frame, const std::vector<QxShortcutAssignment>& table) {
    // Grouped by command first, because setShortcuts replaces an action's whole list; the table's
    // order is kept, and the first key becomes the action's primary one.
    std::map<int, QList<QKeySequence>> keys;
    for (const QxShortcutAssignment& entry : table)
        keys[entry.command].push_back(shortcutSequence(entry.key));
    for (const QxCommand& command : frame.commands().all()) {
        QAction* item = frame.action(command.id);
        if (item == nullptr)
            continue;
        const auto found = keys.find(command.id);
        // A command without an entry loses its keys: the table is the complete assignment, not a
        // list of changes.
        item->setShortcuts(found != keys.end() ? found->second : QList<QKeySequence>());
        item->setShortcutContext(Qt::WindowShortcut);
    }
    QxFrameAcceleratorTable& accelerators = frameAcceleratorTable();
    accelerators.clear();
    for (const QxShortcutAssignment& entry : table)
        if (frame.action(entry.command) != nullptr)
            accelerators.add(shortcutSequence(entry.key), entry.command);
}

std::optional<std::vector<QxShortcutAssignment>> loadFrameShortcuts(const QSettings& profile,
                                                                    CMainFrame& frame) {
    // QSettings' array reading needs a non-const object; a copy of the
    // values is read through a const-safe key walk instead.
    const QString sizeKey = QString::fromLatin1(shortcutsArray) + QStringLiteral("/size");
    // No size key means that nothing was stored. A stored size of 0 is different: it gives an
    // empty table, which clears all keys when applied.
    if (!profile.contains(sizeKey))
        return std::nullopt;
    const int count = profile.value(sizeKey).toInt();
    std::vector<QxShortcutAssignment> table;
    // QSettings numbers array entries from 1, so what saveFrameShortcuts writes at index 0 is read
    // from "Customization/Shortcuts/1/id" and "/key".
    for (int i = 1; i <= count; ++i) {
        const QString prefix = QStringLiteral("%1/%2/").arg(QLatin1String(shortcutsArray)).arg(i);
        const int command = profile.value(prefix + QStringLiteral("id")).toInt();
        const QString key = profile.value(prefix + QStringLiteral("key")).toString();
        if (frame.action(command) == nullptr || QKeySequence(key).isEmpty())
            continue;
        table.push_back({command, key.toStdString()});
    }
    return table;
}

void saveFrameShortcuts(QSettings& profile, const std::vector<QxShortcutAssignment>& table) {
    // Writing a shorter array does not delete the old tail. Going from five entries to three would
    // otherwise leave entries 4 and 5 in the profile.
    profile.remove(QString::fromLatin1(shortcutsArray));
    profile.beginWriteArray(QString::fromLatin1(shortcutsArray), static_cast<int>(table.size()));
    for (std::size_t i = 0; i < table.size(); ++i) {
        profile.setArrayIndex(static_cast<int>(i));
        profile.setValue(QStringLiteral("id"), table[i].command);
        profile.setValue(QStringLiteral("key"), QString::fromStdString(table[i].key));
    }
    profile.endArray();
}

void removeFrameShortcuts(QSettings& profile) {
    profile.remove(QString::fromLatin1(shortcutsArray));
}

std::optional<std::string> resolveShortcutKey(const QxShortcutKeyText& split) {
    const QKeySequence named =
        QKeySequence::fromString(QString::fromStdString(split.keyName), QKeySequence::PortableText);
    // Exactly one key press is accepted: empty text has a count of 0, and a sequence such as "A,
    // B" has 2.
    if (named.count() != 1)
        return std::nullopt;
    const QKeyCombination key = named[0];
    // Modifiers come from the split's flags alone, so a key name that brings its own, such as
    // "Ctrl+A", is refused.
    if (key.key() == Qt::Key_unknown || key.keyboardModifiers() != Qt::NoModifier)
        return std::nullopt;
    Qt::KeyboardModifiers modifiers;
    if (split.ctrl)
        modifiers |= Qt::ControlModifier;
    if (split.shift)
        modifiers |= Qt::ShiftModifier;
    if (split.alt)
        modifiers |= Qt::AltModifier;
    if (split.meta)
        modifiers |= Qt::MetaModifier;
    // Key name "F5" with ctrl and shift set gives "Ctrl+Shift+F5".
    return portableText(QKeySequence(QKeyCombination(modifiers, key.key())));
}

QKeySequence shortcutSequence(const std::string& key) {
    return QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
}

QString shortcutDisplayText(const std::string& key) {
    return shortcutSequence(key).toString(QKeySequence::NativeText);
}
