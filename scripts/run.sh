#!/usr/bin/env bash
# Installs, builds and starts Fascivo from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/Fascivo/fascivo "$@"
