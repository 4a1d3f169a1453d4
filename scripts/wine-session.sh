# Sourced by run, test and bench: a private Xvfb display and a private 32-bit Wine prefix for one build folder.
# Call wine_session_start BUILD_DIR; the EXIT trap it sets stops both again.

wine_session_start() {
  local build=$1
  export WINEPREFIX="$build/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine needs a UTF-8 locale to open files with accented names; French gives French system dialogs.
  if locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
    export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 2>/dev/null
  else
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
  fi

  if [ -z "${WINE_SESSION_KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display itself, so sessions running side by side never collide.
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    WINE_SESSION_XVFB=$!
    local i
    for i in $(seq 200); do [ -s "$fdfile" ] && break; sleep 0.05; done
    export DISPLAY=":$(tr -d '[:space:]' <"$fdfile")"
    rm -f "$fdfile"
  fi
  trap wine_session_stop EXIT
  # Interrupted (Ctrl+C) or stopped, the shell exits, and so the EXIT trap stops the session too.
  trap 'exit 130' INT
  trap 'exit 143' TERM

  if [ ! -f "$WINEPREFIX/.booted" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    # A virtual desktop makes focus and activation dependable without a window manager.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f </dev/null >/dev/null 2>&1
    # Wine's own fonts draw the caption buttons as glyphs rather than letters.
    local f
    for f in /usr/share/wine/fonts/*; do ln -sf "$f" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true; done
    wineserver -w
    touch "$WINEPREFIX/.booted"
  fi
  # A persistent server, warmed up with no pipe attached: helpers inherit the first process's descriptors.
  wineserver -p </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  # Wine closes the virtual desktop a moment after its last program ends, and every program after that waits
  # about a second for a new one: a hidden window of the build's holds it open until the session ends.
  if [ -f "$build/tests/e2e/desktop_keeper.exe" ]; then
    wine "$build/tests/e2e/desktop_keeper.exe" </dev/null >/dev/null 2>&1 &
  fi
}

wine_session_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "${WINE_SESSION_XVFB:-}" ]; then
    kill "$WINE_SESSION_XVFB" 2>/dev/null || true
    wait "$WINE_SESSION_XVFB" 2>/dev/null || true
    WINE_SESSION_XVFB=""
  fi
}
