#!/usr/bin/env bash
# Installs what is missing and builds into build/ (Release). LUMACUE_WARNINGS_AS_ERRORS=ON in the
# environment makes every warning in the project's own code an error, as CI builds.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLUMACUE_WARNINGS_AS_ERRORS="${LUMACUE_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build build
