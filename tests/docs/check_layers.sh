#!/bin/bash
# Checks every include and every CMake link of the source folders against the
# layer table of docs/architecture.md: the fenced block marked "layers" lists
# each folder and what it may include and link ("*": anything).
#
# A row is "folder: names" or "folder/sub: names" (several folders before the
# colon share the row). A top folder's row names
# other top folders ("app/controls": only that sub-folder of app). A sub-folder
# row names sibling sub-folders ("figures/core") and the folder's own top-level
# files ("render"); once a folder has one sub-folder row, every sub-folder of
# it that holds sources needs one. Files at a folder's top are not limited
# inside their folder. Every top folder with a CMakeLists.txt needs a row.
#
# Checked are `#include "folder/..."` and `#include <folder/...>` of every top
# folder; an include with a "." or ".." segment anywhere is refused. A library (km_library,
# km_qt_library, add_library, km_plugin, km_plugin_dialog) links only
# libraries its folder's row allows. Usage: check_layers.sh <source folder>
set -u
root=${1:?source folder}
exec python3 - "$root" <<'PYTHON'
import os
import re
import sys

root = sys.argv[1]
guide = os.path.join(root, "docs", "architecture.md")
problems = []

text = open(guide, encoding="utf-8").read()
block = re.search(r"^```layers[ \t]*\n(.*?)^```", text, re.S | re.M)
if not block:
    print("no ```layers block in " + guide)
    sys.exit(1)

rows = {}
for row in block.group(1).splitlines():
    if not row.strip():
        continue
    m = re.fullmatch(r"([A-Za-z0-9_]+(?:/[A-Za-z0-9_]+)?(?: +[A-Za-z0-9_]+(?:/[A-Za-z0-9_]+)?)*):(.*)", row)
    if not m:
        problems.append("layer table: unreadable row: " + row)
        continue
    for key in m.group(1).split():
        rows[key] = set(m.group(2).split())
        if not os.path.isdir(os.path.join(root, key)):
            problems.append("layer table: no folder " + key)

skipped = {"build", ".git"}
tops = sorted(d for d in os.listdir(root)
              if d not in skipped and os.path.isfile(os.path.join(root, d, "CMakeLists.txt")))
for top in tops:
    if top not in rows:
        problems.append("layer table: folder %s has no row" % top)

subRows = {}
for key in rows:
    if "/" in key:
        top, sub = key.split("/")
        subRows.setdefault(top, set()).add(sub)

sources = (".h", ".hpp", ".cpp", ".c", ".inl")


def place(path):
    """(top, sub) of a path below the root; sub is None at the folder's top."""
    parts = path.split("/")
    return parts[0], (parts[1] if len(parts) > 2 else None)


def allowed(fromTop, fromSub, toTop, toSub):
    """Why a file or library of fromTop/fromSub may not reach toTop/toSub, or None."""
    row = rows.get(fromTop)
    if row is None or "*" in row:
        return None
    if toTop == fromTop:
        if fromSub is None or fromSub == toSub or fromTop not in subRows:
            return None
        subRow = rows.get(fromTop + "/" + fromSub)
        if subRow is None:
            return "%s/%s has no row" % (fromTop, fromSub)
        target = fromTop if toSub is None else fromTop + "/" + toSub
        return None if target in subRow else "%s/%s may not include %s/" % (fromTop, fromSub, target)
    if toTop in row:
        return None
    if toSub is not None and toTop + "/" + toSub in row:
        return None
    target = toTop if toSub is None else toTop + "/" + toSub
    return "%s may not include %s/" % (fromTop, target)


# Sub-folders that hold sources need a row once their folder has one.
for top in sorted(subRows):
    for sub in sorted(os.listdir(os.path.join(root, top))):
        folder = os.path.join(root, top, sub)
        if not os.path.isdir(folder) or sub in subRows[top]:
            continue
        if any(name.endswith(sources) for _, _, names in os.walk(folder) for name in names):
            problems.append("layer table: folder %s/%s has no row" % (top, sub))

include = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')
for top in tops:
    for folder, dirs, names in os.walk(os.path.join(root, top)):
        dirs[:] = [d for d in dirs if d not in skipped]
        for name in sorted(names):
            if not name.endswith(sources):
                continue
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            fromTop, fromSub = place(path)
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    target = m.group(2)
                    parts = target.split("/")
                    # A "." or ".." segment anywhere ("geometry/../view/x.h")
                    # names another folder than the one the table is asked about.
                    if "." in parts or ".." in parts:
                        problems.append("%s:%d: a relative include bypasses the table" % (path, number))
                        continue
                    if len(parts) < 2 or parts[0] not in tops:
                        continue
                    why = allowed(fromTop, fromSub, parts[0], parts[1] if len(parts) > 2 else None)
                    if why:
                        problems.append("%s:%d: %s" % (path, number, why))

# The libraries each CMakeLists.txt makes and links.
defining = re.compile(r"\b(km_library|km_qt_library|add_library|km_plugin_dialog|km_plugin)\s*\(\s*([A-Za-z0-9_]+)")
calls = re.compile(r"\b(km_library|km_qt_library|km_plugin_dialog|km_plugin|target_link_libraries)\s*\(([^)]*)\)", re.S)
homes = {}
links = []
for top in tops:
    for folder, dirs, names in os.walk(os.path.join(root, top)):
        dirs[:] = [d for d in dirs if d not in skipped]
        if "CMakeLists.txt" not in names:
            continue
        where = os.path.relpath(folder, root).replace(os.sep, "/")
        lists = re.sub(r"#[^\n]*", "", open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8").read())
        for kind, name in defining.findall(lists):
            if kind == "km_plugin":
                homes["km_plugin_" + name] = where + "/" + name
                homes["km_plugin_" + name + "_core"] = where + "/" + name
            else:
                homes[name] = where
        for kind, arguments in calls.findall(lists):
            words = arguments.split()
            if not words:
                continue
            target = ("km_plugin_" + words[0]) if kind == "km_plugin" else words[0]
            links.append((where, target, words[1:]))

for where, target, names in links:
    home = homes.get(target)
    if home is None:
        continue
    fromTop, fromSub = place(home + "/x")
    for name in names:
        linked = homes.get(name)
        if linked is None or name == target:
            continue
        toTop, toSub = place(linked + "/x")
        why = allowed(fromTop, fromSub, toTop, toSub)
        if why:
            problems.append("%s/CMakeLists.txt: %s links %s: %s" % (where, target, name,
                                                                   why.replace("include", "link")))

for problem in problems:
    print(problem)
if problems:
    print("Includes and links must follow the layer table of docs/architecture.md.")
    sys.exit(1)
print("every include and link follows the layer table")
PYTHON
