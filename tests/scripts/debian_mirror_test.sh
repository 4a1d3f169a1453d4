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
# deb file:/srv/commented/debian trixie main
deb-src file:/srv/source/debian trixie main
deb file:/srv/other/apt stable main
deb [arch=amd64 signed-by=/usr/share/keyrings/x.gpg] file:/srv/mirror/debian/ trixie main
deb file:/srv/later/debian trixie main
X
case_ one-line file:/srv/mirror/debian

folder spaced-options
echo 'deb [ arch=i386 ] file:/srv/mirror/pub/debian trixie main  # a comment' \
  >"$work/spaced-options/sources.list"
case_ spaced-options file:/srv/mirror/pub/debian

# The security archive and a third party come first: neither is the Debian archive.
folder deb822
cat >"$work/deb822/sources.list.d/debian.sources" <<'X'
Types: deb
URIs: file:/srv/mirror/debian-security
Suites: trixie-security
Components: main

Types: deb-src
URIs: file:/srv/source/debian
Suites: trixie

Types: deb
URIs: file:/srv/disabled/debian
Suites: trixie
Enabled: no

Types: deb-src deb
# a comment line inside a stanza
uris: file:/srv/other/apt
 file:/srv/mirror/debian
Suites: trixie
X
case_ deb822 file:/srv/mirror/debian

# sources.list first, then sources.list.d in the order of its names, whatever their format.
folder order
echo 'deb file:/srv/third/debian trixie main' >"$work/order/sources.list.d/b.list"
printf 'Types: deb\nURIs: file:/srv/second/debian\n' >"$work/order/sources.list.d/a.sources"
echo 'deb file:/srv/other/apt stable main' >"$work/order/sources.list"
echo 'deb file:/srv/ignored/debian trixie main' >"$work/order/sources.list.d/c.list.save"
case_ order file:/srv/second/debian

# A stanza that ends its file, with no blank line after it, then a one-line file.
folder last-stanza
printf 'Types: deb\nURIs: file:/srv/other/apt\n\nTypes: deb\nURIs: file:/srv/debian\n' \
  >"$work/last-stanza/sources.list.d/a.sources"
echo 'deb file:/srv/later/debian trixie main' >"$work/last-stanza/sources.list.d/b.list"
case_ last-stanza file:/srv/debian

folder none
echo 'deb file:/srv/other/apt stable main' >"$work/none/sources.list"
printf 'Types: deb\nURIs: cdrom:/debian\n' >"$work/none/sources.list.d/a.sources"
case_ none ""

mkdir -p "$work/empty"
case_ empty ""

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
