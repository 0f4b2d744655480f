#!/usr/bin/env bash
# Builds Zembrane and starts it (on a private Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEM_TESTS=OFF -DZEM_BENCH=OFF
cmake --build build/release --target zembrane
if [ -z "${DISPLAY:-}" ]; then
    echo "No display: starting Xvfb on :99"
    Xvfb :99 -screen 0 1440x900x24 -nolisten tcp &
    xvfb=$!
    trap 'kill $xvfb' EXIT
    export DISPLAY=:99
    sleep 1
fi
build/release/src/zembrane
