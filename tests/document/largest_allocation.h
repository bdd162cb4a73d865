#pragma once
// The allocation probe of the hostile-file tests (tests/support).
#include "tests/support/allocation_probe.h"
