# Sourced by the release tests: failures are collected, each saying what was expected and what was found.
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
# Every line of the file ends in CR LF. With as many CRs as LFs and a CR before each LF, no CR stands alone.
check_crlf() {
  local file=$1 crs lfs
  crs=$(tr -cd '\r' <"$file" | wc -c)
  lfs=$(tr -cd '\n' <"$file" | wc -c)
  if [ "$lfs" -eq 0 ] || [ "$crs" -ne "$lfs" ] || LC_ALL=C grep -qv $'\r$' "$file" ||
    [ "$(tail -c 1 "$file" | od -An -tx1 | tr -d ' ')" != 0a ]; then
    fail "$file: not every line ends in CR LF ($crs CR, $lfs LF)"
  fi
}
