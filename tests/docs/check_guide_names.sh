#!/bin/bash
# Checks that what the guide names in backticks exists in the source tree:
# every path (`geometry/QxBoxTree.h`, `view/`, a bare `QxFoo.cpp`) and every
# type or function name starting with Qx or C (`QxInteractionView`,
# `CMy3DViewDoc::OnNewDocument` checks `CMy3DViewDoc`).
# Usage: check_guide_names.sh <source folder> <document>...
set -u
root=${1:?source folder}
shift
failed=0

# Every Qx/C word of the code and every file name of the tree, once.
declare -A words files
while IFS= read -r word; do
    words[$word]=1
done < <(grep -rhoE --exclude-dir=build --exclude-dir=.git --include='*.h' --include='*.hpp' \
             --include='*.cpp' --include='*.c' '\b(Qx|C)[A-Za-z0-9_]+' "$root" | sort -u)
while IFS= read -r file; do
    files[$file]=1
done < <(find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o -type f -printf '%f\n')

for document in "$@"; do
    label=${document##*/}
    # Backticked spans outside fenced blocks, one a line.
    spans=$(awk '/^```/ {fence = !fence; next} !fence' "$document" |
            grep -oE '`[^`]+`' | tr -d '`' | sort -u)
    while IFS= read -r span; do
        [ -z "$span" ] && continue
        if [[ $span =~ ^[A-Za-z0-9_.+-]+(/[A-Za-z0-9_.+-]+)*/?$ && $span == */* ]]; then
            first=${span%%/*}
            if [ -d "$root/$first" ] || [[ $span =~ \.(h|cpp|cmake|md|txt|sh)$ || $span == */ ]]; then
                if [ ! -e "$root/$span" ]; then
                    echo "$label: no path $span"
                    failed=1
                fi
            fi
        elif [[ $span =~ ^[A-Za-z0-9_+-]+\.(h|cpp)$ ]]; then
            if [ -z "${files[$span]+x}" ]; then
                echo "$label: no file $span"
                failed=1
            fi
        elif [[ $span =~ ^((Qx[A-Z0-9]|C[A-Z][a-z0-9])[A-Za-z0-9_]*) ]]; then
            name=${BASH_REMATCH[1]}
            if [ -z "${words[$name]+x}" ]; then
                echo "$label: no name $name"
                failed=1
            fi
        fi
    done <<< "$spans"
done

if [ "$failed" -ne 0 ]; then
    echo "The guide names paths or types that the tree does not have."
    exit 1
fi
echo "every name of the guide exists"
