#pragma once

#include <QIcon>

// The 16 × 16 icon with the given id from the resources (":/icons/<id>"),
// or a null icon when there is none. Registers this library's own icons on
// first use: a static library's resources are not registered by themselves.
QIcon loadControlIcon(int id);
