#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
# The ready program folder is build/Fascivo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
