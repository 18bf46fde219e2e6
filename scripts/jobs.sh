#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints how many compile jobs this machine can take: one per core, bounded by its memory
# (about 2 GiB a job for the largest files of a unity build).
set -euo pipefail
cores=$(nproc 2>/dev/null || echo 2)
mem_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$((mem_kib / (2 * 1024 * 1024)))
jobs=$cores
((by_memory < jobs)) && jobs=$by_memory
((jobs < 1)) && jobs=1
echo "$jobs"
