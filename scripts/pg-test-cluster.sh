#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throw-away PostgreSQL cluster for the history tests, in a temporary folder, listening only on
# a unix socket there. Run as root (as CI is) it belongs to `nobody`, since initdb refuses root.
# Usage: scripts/pg-test-cluster.sh start        prints the URL for TROVIK_TEST_PG_URL
#        scripts/pg-test-cluster.sh stop URL     stops it and removes its folder
set -euo pipefail
bin=${PG_BIN:-/usr/lib/postgresql/15/bin}
as=()
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u nobody --); fi

case "${1:-}" in
start)
  dir=$(mktemp -d /tmp/trovik-pg.XXXXXX)
  chmod 755 "$dir"
  if ((${#as[@]})); then chown nobody "$dir"; fi
  "${as[@]}" "$bin/initdb" -D "$dir/data" -U trovik -A trust --no-sync -E UTF8 >"$dir/initdb.log" 2>&1
  # No TCP port: nothing outside this folder can reach it.
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-k $dir -c listen_addresses= -c fsync=off -c synchronous_commit=off -c full_page_writes=off" start >/dev/null
  "$bin/createdb" -h "$dir" -U trovik trovik_test
  echo "postgresql:///trovik_test?host=$dir&user=trovik"
  ;;
stop)
  url=${2:?the URL start printed}
  dir=${url#*host=}
  dir=${dir%%&*}
  case $dir in /tmp/trovik-pg.*) ;; *) echo "not a cluster of this script: $dir" >&2; exit 2 ;; esac
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*)
  echo "Usage: $0 start | stop URL" >&2
  exit 2
  ;;
esac
