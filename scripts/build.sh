#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
# The ready program folder is build/Fascivo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
launcher=()
# A compiler cache, where the machine has one, makes rebuilds of other
# checkouts of the same sources cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja "${launcher[@]}"
cmake --build build
