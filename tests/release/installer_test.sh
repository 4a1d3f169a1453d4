#!/usr/bin/env bash
# The installer as a Windows user runs it, silently, in a fresh prefix (a copy of the build's booted one): it
# installs for this user alone, the Start menu entry starts Orvane, the installed Tessil copies; the uninstaller
# then leaves nothing of the programs, and keeps the user's files in c:\windows\temp.
# Usage: installer_test.sh RELEASE_DIR VERSION_FILE BOOTED_PREFIX SCRATCH_PREFIX WINDOW_PROBE
set -uo pipefail
release=$1 version=$(head -n 1 "$2") booted=$3 prefix=$4 probe=$5
. "$(dirname "$0")/checks.sh"
name="Orvane-Tessil-$version"
installer="$release/$name-installation.exe"
# What the uninstaller is, to tell its own copy apart after uninstalling.
uninstaller_copy="$(dirname "$prefix")/uninstaller.exe"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane-Tessil'

[ -f "$booted/.booted" ] || { echo "no booted prefix at $booted" >&2; exit 1; }
rm -rf "$prefix"
cp -a "$booted" "$prefix" || { echo "cannot copy $booted" >&2; exit 1; }
# The copy is another folder, so its wineserver is its own. winemenubuilder would write the Start menu entry
# into the Unix desktop's menus too.
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  wineserver -k >/dev/null 2>&1
  [ -n "${KEEP_PREFIX:-}" ] || rm -rf "$prefix" "$uninstaller_copy"
}
trap cleanup EXIT
# ctest ends a test that runs out of time with SIGKILL, which no trap sees: a watcher outside this process tree
# stops the copy's Wine server once this script has gone, however it went.
(setsid bash -c 'tail --pid="$1" -f /dev/null; WINEPREFIX="$2" wineserver -k' watch $$ "$prefix" \
  </dev/null >/dev/null 2>&1 &)
# A restart first, so what Wine itself makes at a restart (the uninstall check makes one) is there before.
wineboot -r </dev/null >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
# A persistent server, warmed up with no pipe attached, as in the build's own session.
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1

unix_path() { winepath -u "$1" 2>/dev/null; }
win_var() { wine cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'; }
instdir=$(unix_path "$(win_var LOCALAPPDATA)\\Programs\\Orvane-Tessil")
instdir=${instdir%/}
shortcut=$(unix_path "$(win_var APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Orvane.lnk")
sendto=$(unix_path "$(win_var APPDATA)\\Microsoft\\Windows\\SendTo\\Orvane (liste du diaporama).lnk")
temp="$prefix/drive_c/windows/temp"
[ -n "$instdir" ] && [ -n "$shortcut" ] && [ -n "$sendto" ] || { echo "cannot read the user's folders in the prefix" >&2; exit 1; }
rm -f "$temp/diaporama.ima" "$temp/tempo.txt" "$temp/tempo.jpg"
snapshot() { (cd "$prefix/drive_c" && find . | LC_ALL=C sort); }
before=$(snapshot)

# --- Install, silently, as this user.
LC_ALL=C grep -aq 'requestedExecutionLevel level="asInvoker"' "$installer" ||
  fail "the installer's manifest does not run it without administrator rights"
wine "$installer" /S </dev/null >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the installer ended with status $status"

files=$(cd "$instdir" 2>/dev/null && ls | LC_ALL=C sort | tr '\n' ' ')
expected="Desinstaller.exe LICENSE.txt LISEZMOI.txt Orvane.exe Tessil.exe "
[ "$files" = "$expected" ] || fail "installed in $instdir: '$files', expected '$expected'"
# The installed files are the released ones.
for file in Orvane.exe Tessil.exe LISEZMOI.txt LICENSE.txt; do
  cmp -s <(unzip -p "$release/$name.zip" "$name/$file") "$instdir/$file" ||
    fail "the installed $file differs from the zip's"
done
[ -f "$shortcut" ] || fail "no Start menu entry at $shortcut"
LC_ALL=C grep -aqi 'Orvane-Tessil\\Orvane.exe' "$shortcut" 2>/dev/null || fail "the Start menu entry does not lead to Orvane.exe"
# Nothing for all users: no Program Files folder, no machine-wide entry.
leaked=$(find "$prefix/drive_c/Program Files" "$prefix/drive_c/ProgramData" -iname '*orvane*' 2>/dev/null)
[ -z "$leaked" ] || fail "installed for all users: $leaked"
wine reg query "${key/HKCU/HKLM}" </dev/null >/dev/null 2>&1 && fail "an uninstall entry under HKLM"

entry=$(wine reg query "$key" </dev/null 2>/dev/null | tr -d '\r' | sed 's/^ *//; s/    */ /g')
for value in "DisplayName REG_SZ Orvane et Tessil" "DisplayVersion REG_SZ $version" \
  "UninstallString REG_SZ \"$(win_var LOCALAPPDATA)\\Programs\\Orvane-Tessil\\Desinstaller.exe\""; do
  grep -qxF "$value" <<<"$entry" || fail "the uninstall entry $key lacks '$value'; it reads: $entry"
done

# --- Orvane, started from its Start menu entry: its window appears, then closes as its title bar would.
wine start /unix "$shortcut" </dev/null >/dev/null 2>&1
if wine "$probe" wait 15 </dev/null; then
  wine "$probe" close </dev/null || fail "Orvane did not end when its window was closed"
else
  fail "Orvane's window did not appear after starting the Start menu entry"
fi

# --- "Envoyer vers": the entry leads to Orvane, which adds the file it is given to the list and shows it.
mkdir -p "$prefix/drive_c/images"
printf 'JFIF image bytes' >"$prefix/drive_c/images/photo.jpg"
[ -f "$sendto" ] || fail "no \"Envoyer vers\" entry at $sendto"
LC_ALL=C grep -aqi 'Orvane-Tessil\\Orvane.exe' "$sendto" 2>/dev/null || fail "the \"Envoyer vers\" entry does not lead to Orvane.exe"
wine start /unix "$sendto" 'C:\images\photo.jpg' </dev/null >/dev/null 2>&1
if wine "$probe" wait 15 </dev/null; then
  for _ in $(seq 300); do [ -s "$temp/diaporama.ima" ] && break; sleep 0.1; done
  cmp -s <(printf 'C:\\images\\photo.jpg\r\n') "$temp/diaporama.ima" ||
    fail "Orvane started through \"Envoyer vers\" did not add the file: $(od -c "$temp/diaporama.ima" 2>&1 | head -3)"
  wine "$probe" close </dev/null || fail "Orvane did not end when its window was closed"
else
  fail "Orvane's window did not appear after sending a file to it"
fi

# --- Tessil, installed, run as its caller runs it: the copy is made.
printf 'c:\\images\\photo.jpg\r\n' >"$temp/tempo.txt"
(cd "$instdir" && wine ./Tessil.exe </dev/null >/dev/null 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "the installed Tessil ended with status $status"
cmp -s "$prefix/drive_c/images/photo.jpg" "$temp/tempo.jpg" || fail "the installed Tessil made no copy at c:\\windows\\temp\\tempo.jpg"
# The list file, as a session of Orvane leaves it.
printf 'c:\\images\\photo.jpg\r\n' >"$temp/diaporama.ima"

cp "$instdir/Desinstaller.exe" "$uninstaller_copy"

installed() {
  local file
  for file in $expected; do [ -f "$instdir/$file" ] || fail "$1: $file is gone"; done
  [ -f "$shortcut" ] || fail "$1: the Start menu entry is gone"
  wine reg query "$key" </dev/null >/dev/null 2>&1 || fail "$1: the uninstall entry is gone"
}
# The uninstaller runs in place (_?=), so its status is its own and it keeps itself.
in_place="_?=$(win_var LOCALAPPDATA)\\Programs\\Orvane-Tessil"
# Silently, a held program makes it give up with status 2 and leave everything installed.
silent_gives_up() {
  local status
  wine "$instdir/Desinstaller.exe" /S "$in_place" </dev/null >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || fail "the silent uninstaller, $1, ended with status $status, expected 2 (given up)"
  installed "after a silent uninstall, $1"
}
# Shown, its confirmation page's button starts the removal.
start_shown() {
  wine "$instdir/Desinstaller.exe" "$in_place" </dev/null >/dev/null 2>&1 &
  uninstaller=$!
  wine "$probe" dialog-press 1 30 </dev/null || fail "the uninstaller's window did not appear"
}
# Its box says in French which program holds it up and offers to try again or to give up: box PROGRAM WHEN.
box() {
  local text
  text=$(wine "$probe" box 30 </dev/null | tr -d '\r') || { fail "$2: no message box"; return; }
  grep -qF "$1 est en cours d'exécution" <<<"$text" && grep -qF "Réessayer" <<<"$text" ||
    fail "$2: the message box reads: $text"
  grep -qx 'buttons: 4 2' <<<"$text" || fail "$2: the message box offers other than Retry and Cancel: $text"
}
# Given up in its box, it offers only its Cancel button, to close, ends with status 2 and leaves everything.
give_up() {
  local status
  wine "$probe" box-press 2 </dev/null || fail "the message box did not take Cancel"
  wine "$probe" dialog-press 2 30 </dev/null || fail "the uninstaller did not offer to close after giving up"
  wait "$uninstaller"
  status=$?
  [ "$status" -eq 2 ] || fail "the uninstaller, given up, $1, ended with status $status, expected 2"
  installed "after giving up, $1"
}

# --- Uninstalling while Orvane runs. Silently, it gives up and leaves everything installed.
wine start /unix "$shortcut" </dev/null >/dev/null 2>&1
wine "$probe" wait 15 </dev/null || fail "Orvane's window did not appear after starting the Start menu entry"
silent_gives_up "Orvane running"

# Tessil held open by its own message box (a hand-off file without a path): giving up removes nothing, not
# even Orvane, which it would remove first.
printf '\r\n' >"$temp/tempo.txt"
(cd "$instdir" && wine ./Tessil.exe </dev/null >/dev/null 2>&1) &
tessil=$!
wine "$probe" close </dev/null || fail "Orvane did not end when its window was closed"
if wine "$probe" dialog 30 </dev/null; then
  silent_gives_up "Tessil running"
  wine "$probe" dialog-press 1 30 </dev/null || fail "Tessil's message box did not take OK"
else
  fail "Tessil showed no message box for a hand-off file without a path"
fi
wait "$tessil"
printf 'c:\\images\\photo.jpg\r\n' >"$temp/tempo.txt"

# Tessil held open by another program, as a scanner or a preview holds a file (reading, sharing writing but not
# deletion): it opens for writing but cannot be removed. Giving up, shown or silently, leaves both programs,
# not Orvane removed and Tessil installed.
held_ready="$prefix/drive_c/held.ready" held_release="$prefix/drive_c/held.release"
rm -f "$held_ready" "$held_release"
wine "$probe" hold "$(win_var LOCALAPPDATA)\\Programs\\Orvane-Tessil\\Tessil.exe" 'C:\held.ready' 'C:\held.release' \
  </dev/null >/dev/null 2>&1 &
holder=$!
for _ in $(seq 300); do [ -e "$held_ready" ] && break; sleep 0.1; done
if [ -e "$held_ready" ]; then
  silent_gives_up "another program holding Tessil"
  start_shown
  box Tessil "Tessil held"
  give_up "another program holding Tessil"
else
  fail "the probe did not hold Tessil.exe"
fi
touch "$held_release"
wait "$holder"
rm -f "$held_ready" "$held_release"
wine start /unix "$shortcut" </dev/null >/dev/null 2>&1
wine "$probe" wait 15 </dev/null || fail "Orvane's window did not appear after starting the Start menu entry"

# Shown: trying again while Orvane still runs asks again, giving up leaves everything installed.
start_shown
box Orvane "Orvane running"
wine "$probe" box-press 4 </dev/null || fail "the message box did not take Retry"
box Orvane "Retry with Orvane still running"
give_up "Orvane running"

# Once Orvane is closed, trying again goes on and removes the programs.
start_shown
box Orvane "Orvane running, before closing it"
wine "$probe" close </dev/null || fail "Orvane did not end when its window was closed"
wine "$probe" box-press 4 </dev/null || fail "the message box did not take Retry"
wine "$probe" dialog-press 1 30 </dev/null || fail "the uninstaller did not offer to close when done"
wait "$uninstaller"
status=$?
[ "$status" -eq 0 ] || fail "the uninstaller, tried again with Orvane closed, ended with status $status"
files=$(cd "$instdir" 2>/dev/null && ls | tr '\n' ' ')
[ "$files" = "Desinstaller.exe " ] || fail "after uninstalling in place, $instdir holds '$files', expected only the uninstaller"
[ -e "$shortcut" ] && fail "the Start menu entry is left after uninstalling in place"
wine reg query "$key" </dev/null >/dev/null 2>&1 && fail "the uninstall entry is left after uninstalling in place"

# --- Installed again, as it was, for the uninstall as a user runs it.
wine "$installer" /S </dev/null >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the installer, run again, ended with status $status"
installed "after installing again"

# --- Uninstall, silently. The uninstaller hands over to a copy of itself and ends at once; that copy removes
# the folder last.
wine "$instdir/Desinstaller.exe" /S </dev/null >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the uninstaller ended with status $status"
for _ in $(seq 300); do [ -e "$instdir" ] || break; sleep 0.1; done
[ -e "$instdir" ] && fail "the folder $instdir is left: $(ls -A "$instdir" | tr '\n' ' ')"
[ -e "$shortcut" ] && fail "the Start menu entry is left"
[ -e "$sendto" ] && fail "the \"Envoyer vers\" entry is left"
wine reg query "$key" </dev/null >/dev/null 2>&1 && fail "the uninstall entry $key is left"
# The uninstaller's own copy, which Windows deletes at its next start: before the restart, a folder new in the
# user's Temp folder (which Wine 8 and Wine 10 put in different places) holding nothing but the same bytes as
# the installed uninstaller. Only that folder, and that copy in it, may stay.
temp_unix=$(unix_path "$(win_var TEMP)")
temp_unix=$(realpath "$temp_unix")
drive_c=$(realpath "$prefix/drive_c")
holds_only_the_uninstaller() {
  local file found=""
  for file in "$1"/* "$1"/.*; do
    case $(basename "$file") in . | ..) continue ;; esac
    [ -e "$file" ] || continue
    [ -f "$file" ] && cmp -s "$file" "$uninstaller_copy" || return 1
    found=1
  done
  [ -n "${2:-$found}" ]
}
own_folders=()
for folder in "$temp_unix"/*/; do
  folder=${folder%/}
  [ -d "$folder" ] && ! grep -qxF "./${folder#"$drive_c/"}" <<<"$before" || continue
  holds_only_the_uninstaller "$folder" && own_folders+=("$folder")
done
[ ${#own_folders[@]} -le 1 ] || fail "more than one copy of the uninstaller in $temp_unix: ${own_folders[*]}"
own_copy() {
  local full="$drive_c/${1#./}" folder
  for folder in "${own_folders[@]}"; do
    if [ "$full" = "$folder" ]; then holds_only_the_uninstaller "$folder" empty-too && return 0; fi
    if [ "$(dirname "$full")" = "$folder" ] && [ -f "$full" ]; then cmp -s "$full" "$uninstaller_copy" && return 0; fi
  done
  return 1
}
# Nothing else anywhere in the prefix once Windows has restarted (which deletes the uninstaller's copy; under
# Wine the empty folder it ran in stays there), nor in the registry.
wineboot -r </dev/null >/dev/null 2>&1
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
left=$(LC_ALL=C comm -13 <(echo "$before") <(snapshot) | grep -v -x -e './images' -e './images/photo.jpg' \
  -e './windows/temp/diaporama.ima' -e './windows/temp/tempo.jpg' -e './windows/temp/tempo.txt' |
  while read -r path; do own_copy "$path" || echo "$path"; done)
[ -z "$left" ] || fail "left in c:\\ after uninstalling: $left"
grep -il 'orvane\|tessil' "$prefix"/*.reg >/dev/null && fail "the registry still names the programs: $(grep -i 'orvane\|tessil' "$prefix"/*.reg)"

# The user's data stays.
cmp -s <(printf 'c:\\images\\photo.jpg\r\n') "$temp/diaporama.ima" || fail "the uninstaller touched the list file"
cmp -s "$prefix/drive_c/images/photo.jpg" "$temp/tempo.jpg" || fail "the uninstaller touched Tessil's copy"
[ -f "$temp/tempo.txt" ] || fail "the uninstaller removed the hand-off file"

finish
