#!/usr/bin/env bash
# debian_mirror (scripts/debian-mirror.sh) against made-up APT folders: both formats, and what it must pass over.
set -uo pipefail
. "$(dirname "$0")/../../scripts/debian-mirror.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case NAME EXPECTED: runs debian_mirror on $work/NAME (made by the caller); EXPECTED empty means it must fail.
case_() {
  local name=$1 expected=$2 got status
  got=$(debian_mirror "$work/$name")
  status=$?
  if [ -z "$expected" ]; then
    if [ $status -eq 0 ]; then
      echo "FAIL $name: expected no archive, got '$got'"
      failures=$((failures + 1))
    else
      echo "ok   $name"
    fi
  elif [ $status -ne 0 ] || [ "$got" != "$expected" ]; then
    echo "FAIL $name: expected '$expected', got '$got' (status $status)"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
folder() { mkdir -p "$work/$1/sources.list.d"; }

folder one-line
cat >"$work/one-line/sources.list" <<'X'
# deb http://commented.example/debian trixie main
deb-src http://source.example/debian trixie main
deb http://other.example/apt stable main
deb [arch=amd64 signed-by=/usr/share/keyrings/x.gpg] http://mirror.example/debian/ trixie main
deb http://later.example/debian trixie main
X
case_ one-line http://mirror.example/debian

folder spaced-options
echo 'deb [ arch=i386 ] https://mirror.example/pub/debian trixie main  # a comment' \
  >"$work/spaced-options/sources.list"
case_ spaced-options https://mirror.example/pub/debian

# The security archive and a third party come first: neither is the Debian archive.
folder deb822
cat >"$work/deb822/sources.list.d/debian.sources" <<'X'
Types: deb
URIs: http://mirror.example/debian-security
Suites: trixie-security
Components: main

Types: deb-src
URIs: http://source.example/debian
Suites: trixie

Types: deb
URIs: http://disabled.example/debian
Suites: trixie
Enabled: no

Types: deb-src deb
# a comment line inside a stanza
uris: http://other.example/apt
 http://mirror.example/debian
Suites: trixie
X
case_ deb822 http://mirror.example/debian

# sources.list first, then sources.list.d in the order of its names, whatever their format.
folder order
echo 'deb http://third.example/debian trixie main' >"$work/order/sources.list.d/b.list"
printf 'Types: deb\nURIs: http://second.example/debian\n' >"$work/order/sources.list.d/a.sources"
echo 'deb http://other.example/apt stable main' >"$work/order/sources.list"
echo 'deb http://ignored.example/debian trixie main' >"$work/order/sources.list.d/c.list.save"
case_ order http://second.example/debian

# A stanza that ends its file, with no blank line after it, then a one-line file.
folder last-stanza
printf 'Types: deb\nURIs: http://other.example/apt\n\nTypes: deb\nURIs: file:/srv/debian\n' \
  >"$work/last-stanza/sources.list.d/a.sources"
echo 'deb http://later.example/debian trixie main' >"$work/last-stanza/sources.list.d/b.list"
case_ last-stanza file:/srv/debian

folder none
echo 'deb http://other.example/apt stable main' >"$work/none/sources.list"
printf 'Types: deb\nURIs: cdrom:/debian\n' >"$work/none/sources.list.d/a.sources"
case_ none ""

mkdir -p "$work/empty"
case_ empty ""

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
