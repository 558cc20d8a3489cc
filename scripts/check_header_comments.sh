#!/usr/bin/env bash
# Checks that every header's opening comment stays short: at most 12 comment lines before its first
# line of code (#pragma, #include and blank lines are passed over, so a comment between the includes and
# the first declaration counts too). A header says what its type is for, who owns what and how it
# fails; the rest stands at the declarations. Prints "<file>: <n> lines" for each one over and exits 1.
#
# Usage: check_header_comments.sh [root]   (default: this project)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
faults=0
while IFS= read -r file; do
  lines=$(awk '
    /^[ \t]*$/ || /^[ \t]*#[ \t]*(pragma|include)/ { next }
    /^[ \t]*\/\// { n++; next }
    { exit }
    END { print n + 0 }' "$file")
  if [ "$lines" -gt 12 ]; then
    echo "$file: $lines lines"
    faults=$((faults + 1))
  fi
done < <(git ls-files '*.h' '*.hpp' | LC_ALL=C sort)
if [ "$faults" -gt 0 ]; then
  echo "check_header_comments: $faults header(s) open with more than 12 comment lines"
  exit 1
fi
echo "check_header_comments: every header opens with at most 12 comment lines"
