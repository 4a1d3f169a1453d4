#!/usr/bin/env bash
# The portable zip as a Windows user unpacks it: one folder named for the version holding the two programs,
# LISEZMOI.txt and the licence; its SHA-256 file; programs that are stripped and import only system DLLs.
# Usage: zip_test.sh RELEASE_DIR VERSION_FILE OBJDUMP
set -uo pipefail
release=$1 version=$(head -n 1 "$2") objdump=$3
. "$(dirname "$0")/checks.sh"
name="Orvane-Tessil-$version"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

found=$(cd "$release" && ls | LC_ALL=C sort | tr '\n' ' ')
expected="$name-installation.exe $name.zip $name.zip.sha256 "
[ "$found" = "$expected" ] || fail "build/release holds '$found', expected '$expected'"

[ -f "$release/$name.zip" ] && [ -f "$release/$name.zip.sha256" ] || finish
# The SHA-256 file names the zip and holds its digest, in the form sha256sum -c reads.
read -r digest named <"$release/$name.zip.sha256"
[ "$named" = "$name.zip" ] || fail "the SHA-256 file names '$named', not $name.zip"
[ "$digest" = "$(sha256sum "$release/$name.zip" | cut -d ' ' -f 1)" ] || fail "the SHA-256 file's digest is not the zip's"
(cd "$release" && sha256sum --quiet -c "$name.zip.sha256") || fail "sha256sum -c rejects the zip"

unzip -q "$release/$name.zip" -d "$work" || fail "unzip failed"
tree=$(cd "$work" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
expected="./$name ./$name/LICENSE.txt ./$name/LISEZMOI.txt ./$name/Orvane.exe ./$name/Tessil.exe "
[ "$tree" = "$expected" ] || fail "the zip's tree is '$tree', expected '$expected'"
dir="$work/$name"

# The DLLs of Windows itself: anything else (libstdc++-6.dll, libgcc_s_dw2-1.dll, libwinpthread-1.dll) would
# be missing on a user's machine.
system_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll advapi32.dll shell32.dll ole32.dll "
system_dlls+="msvcrt.dll version.dll oleacc.dll oleaut32.dll "
for exe in Orvane.exe Tessil.exe; do
  [ -f "$dir/$exe" ] || continue
  LC_ALL=C "$objdump" -f "$dir/$exe" | grep -q 'file format pei-i386' || fail "$exe is not a 32-bit Windows program"
  sections=$(LC_ALL=C "$objdump" -h "$dir/$exe" | awk '$2 ~ /^\./ { print $2 }' | tr '\n' ' ')
  [[ "$sections" == *.text* ]] || fail "$exe: objdump lists no sections"
  [[ "$sections" != *.debug* ]] || fail "$exe keeps debug sections: $sections"
  # The version record's texts (UTF-16 in the resources) carry the version of the release.
  for field in FileVersion ProductVersion; do
    found=$(strings -a -el "$dir/$exe" | grep -A 1 -x "$field" | sed -n 2p)
    [ "$found" = "$version" ] || fail "$exe's $field reads '$found', not $version"
  done
  dlls=$(LC_ALL=C "$objdump" -p "$dir/$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  [ -n "$dlls" ] || fail "$exe imports no DLL at all (objdump found no import table)"
  for dll in $dlls; do
    [[ "$system_dlls" == *" $dll "* ]] || fail "$exe imports $dll, which is not a DLL of Windows"
  done
done

# LISEZMOI.txt: French in CP1252, CR LF, and what a user needs to know.
readme="$dir/LISEZMOI.txt"
check_crlf "$readme"
check_crlf "$dir/LICENSE.txt"
grep -q '^MIT License' "$dir/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
text=$(iconv -f CP1252 -t UTF-8 "$readme") || fail "LISEZMOI.txt is not CP1252 text"
# Accents as single CP1252 bytes (é = E9), never as UTF-8 sequences.
LC_ALL=C grep -q $'\xe9' "$readme" || fail "LISEZMOI.txt has no é in CP1252"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 && fail "LISEZMOI.txt reads as UTF-8, not CP1252"
text=${text//$'\r'/}
for needle in "version $version" 'Orvane (Orvane.exe)' 'Tessil (Tessil.exe)' 'c:\windows\temp\diaporama.ima' \
  'c:\windows\temp\tempo.txt' 'c:\windows\temp\tempo.jpg' 'codes de sortie' 'Pour désinstaller' \
  'Desinstaller.exe' 'la désinstallation ne les supprime pas' 'LICENSE.txt'; do
  [[ "$text" == *"$needle"* ]] || fail "LISEZMOI.txt does not say '$needle'"
done
for status in 0 1 2 3 4 5; do
  grep -q "^    $status  " <<<"$text" || fail "LISEZMOI.txt does not explain Tessil's exit status $status"
done

finish
