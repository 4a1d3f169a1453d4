#!/usr/bin/env bash
# Starts Orvane from a current folder that has been deleted, then the program that checks it.
# Usage: orvane_start_deleted.sh WINE_RUN ORVANE_EXE CHECK_EXE
set -euo pipefail
wine_run=$1 orvane=$2 check=$3
folder=$(mktemp -d)
cd "$folder"
rmdir "$folder"
"$wine_run" "$orvane" </dev/null >/dev/null 2>&1 &
orvane_pid=$!
trap 'kill $orvane_pid 2>/dev/null || true' EXIT
cd /
"$wine_run" "$check" </dev/null
