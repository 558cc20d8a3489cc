#!/usr/bin/env bash
# Checks that every #include "..." of the code points down the layer list (scripts/layers.txt):
# to the file's own sub-folder, an earlier sub-folder of its layer, or an earlier layer. Tests are
# judged as the folder they mirror. Prints each fault as "<file>:<line>: <include>: <rule>" and
# exits with 1 when there is one.
#
# Usage: check_layers.sh [root]   (root: the tree to check, holding scripts/layers.txt; default: this
# project)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"
list="scripts/layers.txt"
[ -f "$list" ] || { echo "check_layers: no $list under $root" >&2; exit 2; }

layers=$(awk '/^[a-z]/ && $1 != "tests:" { print $1 }' "$list")
folders=()
for layer in $layers; do [ -d "$layer" ] && folders+=("$layer"); done
[ -d tests ] && folders+=(tests)
[ ${#folders[@]} -gt 0 ] || { echo "check_layers: nothing to check"; exit 0; }

find "${folders[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | LC_ALL=C sort |
  awk -v list="$list" '
function fail(file, line, what, rule) {
  printf "%s:%d: %s: %s\n", file, line, what, rule
  faults++
}
# Splits a path into the layer it belongs to (the longest matching layer folder) and its sub-folder
# ("" directly in the layer folder). Sets L, S, T (1 for a test); returns 0 outside every layer.
function locate(path,   rest, best, name, slash) {
  T = 0
  if (substr(path, 1, 6) == "tests/") { T = 1; path = substr(path, 7) }
  best = ""
  for (name in index_of)
    if (substr(path, 1, length(name) + 1) == name "/" && length(name) > length(best)) best = name
  if (best == "") return 0
  L = best
  rest = substr(path, length(best) + 2)
  slash = index(rest, "/")
  S = slash > 0 ? substr(rest, 1, slash - 1) : ""
  return 1
}
function listed(layer, folder) { return folder == "" || ((layer, folder) in sub_of) }
BEGIN {
  n = 0
  while ((getline raw < list) > 0) {
    if (raw !~ /^[a-z]/) continue
    gsub(/\t/, " ", raw)
    if (raw ~ /^tests:/) {
      split(substr(raw, 7), extra, " ")
      for (k in extra) if (extra[k] != "") test_extra[extra[k]] = 1
      continue
    }
    count = split(raw, word, " ")
    index_of[word[1]] = n
    has_subs[word[1]] = count > 1
    position = 0
    grouped = 0
    for (k = 2; k <= count; k++) {
      sub_name = word[k]
      opens = sub(/^\(/, "", sub_name)
      closes = sub(/\)$/, "", sub_name)
      if (opens) grouped = 1
      sub_of[word[1], sub_name] = position
      if (!grouped) position++
      if (closes) { grouped = 0; position++ }
    }
    n++
  }
}
{
  file = $0
  if (!locate(file)) next  # tests/support and the like: checked where they are included
  fl = L; fs = S; ft = T
  if (!listed(fl, fs)) {
    fail(file, 0, "folder " fs, "the sub-folder is not listed for " fl " in " list)
    next
  }
  if (!ft && fs == "" && has_subs[fl])
    fail(file, 0, "file", "code of " fl " belongs in one of its sub-folders")
  line_no = 0
  while ((getline text < file) > 0) {
    line_no++
    if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
    target = text
    sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", target)
    sub(/".*$/, "", target)
    what = "#include \"" target "\""
    if (ft) {
      allowed = 0
      for (prefix in test_extra)
        if (substr(target, 1, length(prefix) + 1) == prefix "/") allowed = 1
      if (allowed) continue
    }
    if (!ft && substr(target, 1, 6) == "tests/") {
      fail(file, line_no, what, "code includes a test header")
      continue
    }
    if (!locate(target)) {
      fail(file, line_no, what, "the header lies outside every layer of " list)
      continue
    }
    if (!listed(L, S)) {
      fail(file, line_no, what, "the sub-folder " S " is not listed for " L " in " list)
      continue
    }
    if (index_of[L] > index_of[fl]) {
      fail(file, line_no, what, "layer " L " stands above layer " fl)
      continue
    }
    if (L != fl || fs == "" || S == "") continue
    if (sub_of[L, S] > sub_of[fl, fs])
      fail(file, line_no, what, "sub-folder " L "/" S " stands above " L "/" fs)
  }
  close(file)
}
END {
  if (faults > 0) { printf "check_layers: %d include(s) against the layer order\n", faults; exit 1 }
  print "check_layers: every include points down the layer order"
}'
