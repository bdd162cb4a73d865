#pragma once
// Icon 505, the material list's small window icon: a shaded ball on a
// checker tile, painted on first use.

#include <QIcon>

const QIcon& materialListIcon();
