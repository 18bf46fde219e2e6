#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test (headless).
# With --all, also the whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short run of each fuzzer (CI does this).
set -euo pipefail
cd "$(dirname "$0")/.."
# CI builds everything from scratch: there one translation unit per batch of source files
# (CMake's unity build) takes a third of the time, and the test build carries no debug
# information (a quarter of each file's compile time; the sanitizer build keeps it for its
# reports). Day to day, each file is compiled alone, with debug information.
unity=()
[ "${1:-}" = "--all" ] && unity=(-DCMAKE_UNITY_BUILD=ON)
ci_flags=()
[ "${1:-}" = "--all" ] && ci_flags=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
scripts/setup.sh -DTROVIK_BUILD_TESTS=ON "${unity[@]}" "${ci_flags[@]}"
ctest --test-dir build --output-on-failure -j2

if [ "${1:-}" = "--all" ]; then
  echo "== sanitizer build"
  cmake -S . -B build-asan -G Ninja -DTROVIK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "${unity[@]}" >/dev/null
  cmake --build build-asan -j"$(scripts/jobs.sh)"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j2
  echo "== fuzzers"
  fuzz/run.sh "${TROVIK_FUZZ_SECONDS:-20}"
fi
