#pragma once
// The main bar's default-operation button (32899, no menu item): a fresh
// default operation under mode 0; checked while mode 0 is current.

class QxCommandRegistry;
class QxViewManagerServices;

inline constexpr int defaultOperationCommand = 32899;

void registerDefaultOperationCommand(QxCommandRegistry& registry, QxViewManagerServices& views);
