#pragma once
// The main window's shortcut table: the keys of its actions, changed by the
// keyboard page of the customisation dialog and kept in the profile.

#include "app/QxShortcutFile.h"

#include <QKeySequence>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class CMainFrame;
class QSettings;

// The frame's table: every registered command's action keys, in the order
// of registration and, per command, of its keys.
std::vector<QxShortcutAssignment> frameShortcuts(CMainFrame& frame);
// The keys the command registry gives (the table "reset all" restores).
std::vector<QxShortcutAssignment> defaultFrameShortcuts(CMainFrame& frame);
// Sets every action's keys from the table and rebuilds the accelerator table
// that modeless dialogs translate (a later entry of a key wins there).
void applyFrameShortcuts(CMainFrame& frame, const std::vector<QxShortcutAssignment>& table);

// The profile's table ("Customization/Shortcuts"); nothing when none is
// stored. Commands no longer registered are skipped.
std::optional<std::vector<QxShortcutAssignment>> loadFrameShortcuts(const QSettings& profile,
                                                                    CMainFrame& frame);
void saveFrameShortcuts(QSettings& profile, const std::vector<QxShortcutAssignment>& table);
void removeFrameShortcuts(QSettings& profile);

// The portable text of a split key text; nothing when Qt knows no key of
// that name (case ignored).
std::optional<std::string> resolveShortcutKey(const QxShortcutKeyText& split);
// The key sequence of an entry's text; the text the page shows for it.
QKeySequence shortcutSequence(const std::string& key);
QString shortcutDisplayText(const std::string& key);
