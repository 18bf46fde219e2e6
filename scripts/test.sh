#!/usr/bin/env bash
# Sets up, builds and runs every test (headless).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DTROVIK_BUILD_TESTS=ON
ctest --test-dir build --output-on-failure -j2
