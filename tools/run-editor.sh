#!/usr/bin/env bash
# Installs what is missing, builds the editor in release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DK9RX_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build/release -j "$(nproc)"
# A normal window on the user's desktop: the offscreen platform of the tests is never used here.
if [ "${QT_QPA_PLATFORM:-}" = "offscreen" ]; then
    unset QT_QPA_PLATFORM
fi
exec build/release/src/app/k9rx-editor "$@"
