#!/usr/bin/env bash
# Builds Zembrane and starts it (on a private Xvfb of a free display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEM_TESTS=OFF -DZEM_BENCH=OFF
cmake --build build/release --target zembrane
if [ -z "${DISPLAY:-}" ]; then
    # Xvfb takes a display that no server uses and writes its number to the pipe once it
    # accepts clients; a fixed number could be another person's server.
    scratch=$(mktemp -d)
    mkfifo "$scratch/display"
    Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$scratch/display" &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
    if ! read -r -t 30 number <"$scratch/display" || [ -z "$number" ]; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=":$number"
    echo "No display: started Xvfb on $DISPLAY"
fi
build/release/src/zembrane
