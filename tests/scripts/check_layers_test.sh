#!/usr/bin/env bash
# The layer check on small fixture trees: a clean tree passes; each wrong include fails the run and is
# reported with its file, its line and the rule it breaks.
set -uo pipefail
checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A tree of two layers, the lower with three sub-folders, two of them one group.
make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts" "$work/tree/low/base" "$work/tree/low/left" "$work/tree/low/right" \
           "$work/tree/high" "$work/tree/tests/low/left" "$work/tree/tests/support"
  cat > "$work/tree/scripts/layers.txt" <<'LIST'
# fixture
low    base (left right)
high
tests: tests/support
LIST
  echo '#pragma once' > "$work/tree/low/base/Base.h"
  printf '#pragma once\n#include "low/base/Base.h"\n#include "low/right/Right.h"\n' > "$work/tree/low/left/Left.h"
  printf '#pragma once\n#include "low/left/Left.h"\n' > "$work/tree/low/right/Right.h"
  printf '#include "low/left/Left.h"\n#include <vector>\n' > "$work/tree/high/High.cpp"
  echo '#pragma once' > "$work/tree/tests/support/Fixture.h"
  printf '#include "tests/support/Fixture.h"\n#include "low/left/Left.h"\n' > "$work/tree/tests/low/left/LeftTest.cpp"
}

# expect <name> <exit code> [text the report must hold]
expect() {
  local name="$1" code="$2" text="${3:-}" out rc
  out="$(bash "$checker" "$work/tree" 2>&1)"
  rc=$?
  if [ "$rc" -ne "$code" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL $name: exit $rc (wanted $code); report:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

make_tree
expect "clean tree" 0 "every include points down"

make_tree
printf '#pragma once\n#include "high/High.h"\n' > "$work/tree/low/base/Up.h"
expect "include of a later layer" 1 'low/base/Up.h:2: #include "high/High.h": layer high stands above layer low'

make_tree
printf '#include "low/base/Base.h"\n\n#include "low/left/Left.h"\n' > "$work/tree/low/base/Base.cpp"
expect "include of a later sub-folder" 1 \
  'low/base/Base.cpp:3: #include "low/left/Left.h": sub-folder low/left stands above low/base'

make_tree
mkdir -p "$work/tree/low/stray"
echo '#pragma once' > "$work/tree/low/stray/Stray.h"
expect "file in an unlisted sub-folder" 1 "low/stray/Stray.h:0: folder stray: the sub-folder is not listed for low"

make_tree
printf '#include "tests/support/Fixture.h"\n' > "$work/tree/high/UsesTest.cpp"
expect "code including a test header" 1 'high/UsesTest.cpp:1: #include "tests/support/Fixture.h": code includes a test header'

make_tree
printf '#include "high/High.h"\n' >> "$work/tree/tests/low/left/LeftTest.cpp"
expect "test including above its mirror" 1 "tests/low/left/LeftTest.cpp:3"

make_tree
printf '#include "elsewhere/Thing.h"\n' >> "$work/tree/high/High.cpp"
expect "include outside every layer" 1 "high/High.cpp:3"

make_tree
sed -i 's/^low    base (left right)$/low    base (left right) later (planned also) last/' "$work/tree/scripts/layers.txt"
expect "listed sub-folders that do not exist yet" 0 "every include points down"

make_tree
sed -i 's/^low    base (left right)$/low    base (left right) later/' "$work/tree/scripts/layers.txt"
printf '#include "low/later/Later.h"\n' >> "$work/tree/low/base/Base.h"
expect "include of a listed later sub-folder that does not exist yet" 1 \
  'low/base/Base.h:2: #include "low/later/Later.h": sub-folder low/later stands above low/base'

make_tree
sed -i 's/^low    base (left right)$/low    base (left right) later/' "$work/tree/scripts/layers.txt"
printf '#include "low/base/Base.h"\n' > "$work/tree/tests/low/Shared.h"
expect "listed sub-folders not made yet" 0 "every include points down"

# The project's own layer list: the game's sub-folders stand in one strict order, so the services
# cannot reach the states (whose pop-ups and menus call the services), while the states reach down.
project_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts" "$work/tree/game/services" "$work/tree/game/states"
  cp "$(dirname "$checker")/layers.txt" "$work/tree/scripts/layers.txt"
  echo '#pragma once' > "$work/tree/game/services/Ads.h"
  printf '#pragma once\n#include "game/services/Ads.h"\n' > "$work/tree/game/states/Menu.h"
}
project_tree
expect "the game's states include its services" 0 "every include points down"

project_tree
printf '#include "game/services/Ads.h"\n#include "game/states/Menu.h"\n' > "$work/tree/game/services/Ads.cpp"
expect "the game's services include its states" 1 \
  'game/services/Ads.cpp:2: #include "game/states/Menu.h": sub-folder game/states stands above game/services'

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
