#!/usr/bin/env bash
# Makes a content folder with ten times the shipped content, for the start-up benchmark: a copy of
# SOURCE in which every text, template and scene is there COPIES times (default 10), each extra copy
# under its own name beside the first ("MainMenu.template.json" gives "MainMenu_2.template.json" up to
# "MainMenu_10.template.json"; "English.xml" gives "English_2.xml"; a scene's copy is a scene of its own
# name). The data assets (the sheet data) stay single: a game with more screens and maps still has one
# sheet asset. The copies are what a larger game would add that its start-up does not load.
#
# Usage: make_tenfold_content.sh SOURCE DEST [COPIES]   (DEST is replaced)
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: make_tenfold_content.sh SOURCE DEST [COPIES]" >&2
  exit 2
fi
source_dir="$1"
dest="$2"
copies="${3:-10}"
if [ ! -d "$source_dir" ]; then
  echo "make_tenfold_content: no folder '$source_dir'" >&2
  exit 1
fi

rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
cp -R "$source_dir" "$dest"

# Every file but hidden ones and data assets, listed before any copy is made.
files=()
while IFS= read -r -d '' file; do
  files+=("$file")
done < <(cd "$dest" && find . -type f ! -name '.*' ! -name '*.asset.json' -print0 | LC_ALL=C sort -z)

for file in "${files[@]}"; do
  folder=$(dirname "$file")
  name=$(basename "$file")
  # The name up to its first "." is what names the resource or the scene; the rest is its ending.
  base="${name%%.*}"
  ending="${name#"$base"}"
  for ((copy = 2; copy <= copies; ++copy)); do
    cp "$dest/$file" "$dest/$folder/${base}_${copy}${ending}"
  done
done
