#!/bin/bash
# The layer check against small trees: a clean tree passes, and each way of
# breaking the table (a sub-folder including a higher sibling, a relative
# include, a ".." segment inside a path, an angle-bracket include past the
# table, a library linking a higher layer, a plug-in including another
# plug-in's folder) fails naming the place.
# Usage: check_layers_refusals.sh <folder of check_layers.sh>
set -u
check=${1:?folder of check_layers.sh}/check_layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A tree of two layers: base (sub-folders low, high) below top, and plug-ins
# (one, two, shared) that may use top/open alone.
make_tree() {
    local tree=$1
    mkdir -p "$tree"/docs "$tree"/base/low "$tree"/base/high "$tree"/top/open "$tree"/top/closed \
        "$tree"/plugs/one "$tree"/plugs/two "$tree"/plugs/shared
    cat > "$tree"/docs/architecture.md <<'EOF'
```layers
base:
top: base
plugs: top/open
base/low:
base/high: base/low
top/open top/closed:
plugs/shared:
plugs/one plugs/two: plugs/shared
```
EOF
    printf 'km_library(km_base)\n' > "$tree"/base/CMakeLists.txt
    printf 'km_library(km_top DEPENDS km_base)\nadd_subdirectory(open)\n' > "$tree"/top/CMakeLists.txt
    printf 'km_qt_library(km_top_open)\n' > "$tree"/top/open/CMakeLists.txt
    printf 'km_plugin(one DEPENDS km_top_open)\n' > "$tree"/plugs/CMakeLists.txt
    printf '#pragma once\n' > "$tree"/base/low/Low.h
    printf '#include "base/low/Low.h"\n' > "$tree"/base/high/High.h
    printf '#include "base/high/High.h"\n' > "$tree"/top/open/Open.h
    printf '#include "top/open/Open.h"\n#include "plugs/shared/Shared.h"\n' > "$tree"/plugs/one/One.cpp
    printf '#pragma once\n' > "$tree"/plugs/shared/Shared.h
    printf '#pragma once\n' > "$tree"/plugs/two/Two.h
}

# expect <case> <wanted exit: pass|fail> <text the output must hold>
expect() {
    local name=$1 wanted=$2 text=$3 output status
    output=$(bash "$check" "$work/$name" 2>&1)
    status=$?
    if [ "$wanted" = pass ] && [ $status -ne 0 ]; then
        echo "$name: refused a clean tree:"; echo "$output"; failed=1
    elif [ "$wanted" = fail ] && [ $status -eq 0 ]; then
        echo "$name: passed, expected a refusal"; failed=1
    fi
    if ! grep -qF -- "$text" <<< "$output"; then
        echo "$name: output lacks \"$text\":"; echo "$output"; failed=1
    fi
}

make_tree "$work/clean"
expect clean pass "every include and link follows the layer table"

make_tree "$work/upward"
printf '#include "base/high/High.h"\n' > "$work/upward/base/low/Low.h"
expect upward fail "base/low/Low.h:1: base/low may not include base/high/"

make_tree "$work/relative"
printf '#include "../low/Low.h"\n' > "$work/relative/base/high/High.h"
expect relative fail "base/high/High.h:1: a relative include bypasses the table"

make_tree "$work/inner"
printf '#include "base/low/../high/High.h"\n' > "$work/inner/base/low/Low.h"
expect inner fail "base/low/Low.h:1: a relative include bypasses the table"

make_tree "$work/angle"
printf '#include <top/open/Open.h>\n' > "$work/angle/base/low/Low.h"
expect angle fail "base/low/Low.h:1: base may not include top/"

make_tree "$work/closed"
printf '#include "top/closed/Closed.h"\n' > "$work/closed/plugs/one/One.cpp"
expect closed fail "plugs/one/One.cpp:1: plugs may not include top/closed/"

make_tree "$work/sibling"
printf '#include "plugs/two/Two.h"\n' > "$work/sibling/plugs/one/One.cpp"
expect sibling fail "plugs/one/One.cpp:1: plugs/one may not include plugs/two/"

make_tree "$work/link"
printf 'km_library(km_base DEPENDS km_top)\n' > "$work/link/base/CMakeLists.txt"
expect link fail "base/CMakeLists.txt: km_base links km_top: base may not link top/"

make_tree "$work/norow"
mkdir -p "$work/norow/base/middle"
printf '#pragma once\n' > "$work/norow/base/middle/Middle.h"
expect norow fail "layer table: folder base/middle has no row"

exit $failed
