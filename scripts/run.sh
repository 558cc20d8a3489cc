#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: headless, or in a window with --window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target bright_quarter
./build/default/app/bright_quarter "$@"
