#pragma once
// The add-light command "光源(&L)..." (32953), directly in "追加(&A)".

class CMy3DViewDoc;
class QxCommandRegistry;
class QxViewManagerServices;

// Registers the command; it runs its installed add dialog and is disabled
// while none is installed.
void registerLightAddCommand(QxCommandRegistry& registry, CMy3DViewDoc& document, QxViewManagerServices& views);

inline constexpr int addLightCommand = 32953;
