#!/bin/bash
# Checks every `#include "folder/..."` of the source folders against the layer
# table of docs/architecture.md: the fenced block marked "layers" lists each
# top folder and the folders it may include ("*": any). A top folder with a
# CMakeLists.txt must have a row. Usage: check_layers.sh <source folder>
set -u
root=${1:?source folder}
guide=$root/docs/architecture.md

table=$(awk '/^```layers[[:space:]]*$/ {on = 1; next} on && /^```/ {exit} on' "$guide")
if [ -z "$table" ]; then
    echo "no \`\`\`layers block in $guide"
    exit 1
fi

declare -A allowed
failed=0
while IFS= read -r row; do
    [ -z "${row// }" ] && continue
    if [[ ! $row =~ ^([A-Za-z0-9_]+):(.*)$ ]]; then
        echo "layer table: unreadable row: $row"
        failed=1
        continue
    fi
    folder=${BASH_REMATCH[1]}
    allowed[$folder]=" ${BASH_REMATCH[2]} "
    if [ ! -d "$root/$folder" ]; then
        echo "layer table: no folder $folder"
        failed=1
    fi
done <<< "$table"

# Every top folder that builds must have a row.
declare -A top
for dir in "$root"/*/; do
    name=$(basename "$dir")
    [ -f "$dir/CMakeLists.txt" ] || continue
    top[$name]=1
    if [ -z "${allowed[$name]+x}" ]; then
        echo "layer table: folder $name has no row"
        failed=1
    fi
done

# One pass over every include of every folder that has a rule: awk reads the
# rules, the top folders, then "path:line:text" of each include.
rules=$(for folder in "${!allowed[@]}"; do echo "$folder:${allowed[$folder]}"; done)
folders=$(printf '%s\n' "${!top[@]}")
if ! (cd "$root" && grep -rnE --exclude-dir=build --exclude-dir=.git --include='*.h' \
          --include='*.hpp' --include='*.cpp' --include='*.c' --include='*.inl' \
          '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' .) |
    awk -v rules="$rules" -v folders="$folders" '
        BEGIN {
            n = split(rules, rows, "\n")
            for (i = 1; i <= n; ++i) {
                split(rows[i], parts, ":")
                rule[parts[1]] = parts[2]
            }
            n = split(folders, names, "\n")
            for (i = 1; i <= n; ++i) isTop[names[i]] = 1
            bad = 0
        }
        {
            path = $0; sub(/^\.\//, "", path)
            split(path, segments, "/"); folder = segments[1]
            if (!(folder in rule) || rule[folder] ~ / \* /) next
            target = $0; sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
            if (target == folder || !(target in isTop)) next
            if (index(rule[folder], " " target " ") == 0) {
                split(path, fields, ":")
                print fields[1] ":" fields[2] ": " folder " may not include " target "/"
                bad = 1
            }
        }
        END { exit bad }'; then
    failed=1
fi

if [ "$failed" -ne 0 ]; then
    echo "Includes must follow the layer table of docs/architecture.md."
    exit 1
fi
echo "every include follows the layer table"
