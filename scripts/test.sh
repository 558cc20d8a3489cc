#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. The optional argument names the preset
# ("default" or "sanitize").
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
