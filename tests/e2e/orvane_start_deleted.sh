#!/usr/bin/env bash
# Starts Orvane from a current folder that has been deleted, then runs the end-to-end case that checks it.
# Usage: orvane_start_deleted.sh WINE_RUN ORVANE_EXE ORVANE_E2E_EXE
set -euo pipefail
wine_run=$1 orvane=$2 e2e=$3
folder=$(mktemp -d)
cd "$folder"
rmdir "$folder"
"$wine_run" "$orvane" </dev/null >/dev/null 2>&1 &
orvane_pid=$!
trap 'kill $orvane_pid 2>/dev/null || true' EXIT
cd /
"$wine_run" "$e2e" --gtest_also_run_disabled_tests \
  --gtest_filter=OrvaneFolderStart.DISABLED_FromACurrentFolderThatWasDeleted </dev/null
