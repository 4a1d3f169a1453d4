; The installer of Orvane and Tessil: for the current user only, without administrator rights, in French.
; scripts/release builds it: makensis -DVERSION_NSH=... -DSTAGE=... -DICON=... -DOUTFILE=... installer.nsi
Unicode true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "${VERSION_NSH}"

!define PRODUCT "Orvane et Tessil"
; Under HKCU: the uninstaller is registered for this user alone, as the programs are installed.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane-Tessil"
!define UNINSTALLER "Desinstaller.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Orvane-Tessil"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${RELEASE_VERSION_NUMBERS}"
VIFileVersion "${RELEASE_VERSION_NUMBERS}"
VIAddVersionKey /LANG=1036 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation d'Orvane et Tessil"
VIAddVersionKey /LANG=1036 "FileVersion" "${RELEASE_VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${RELEASE_VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Licence MIT"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Orvane.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LISEZMOI.txt"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\Orvane.exe"
  File "${STAGE}\Tessil.exe"
  File "${STAGE}\LISEZMOI.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\Orvane.lnk" "$INSTDIR\Orvane.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${RELEASE_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Orvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there, by name, and nothing else: the files in c:\windows\temp (the list,
; the hand-off file, the copies) are the user's data, and a file the user put in the folder keeps it.
; A program that is running cannot be deleted: the user is told, closes it and tries again, or gives up. The
; programs go first, so giving up leaves the rest in place and the uninstaller still registered; silently, it
; gives up (status 2).
!macro DeleteProgram PROGRAM
  retry_${PROGRAM}:
  ClearErrors
  Delete "$INSTDIR\${PROGRAM}.exe"
  IfErrors 0 deleted_${PROGRAM}
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PROGRAM} est en cours d'exécution et ne peut pas être supprimé.$\r$\n$\r$\nFermez ${PROGRAM}, puis cliquez sur Réessayer pour poursuivre la désinstallation, ou sur Annuler pour l'abandonner." /SD IDCANCEL IDRETRY retry_${PROGRAM}
  Abort "Désinstallation abandonnée : ${PROGRAM} est en cours d'exécution."
  deleted_${PROGRAM}:
!macroend

Section "Uninstall"
  SetShellVarContext current
  !insertmacro DeleteProgram Orvane
  !insertmacro DeleteProgram Tessil
  Delete "$SMPROGRAMS\Orvane.lnk"
  Delete "$INSTDIR\LISEZMOI.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  RMDir "$INSTDIR"
  ; The user's programs folder too, if that leaves it empty (this installer may have made it).
  RMDir "$LOCALAPPDATA\Programs"
SectionEnd
