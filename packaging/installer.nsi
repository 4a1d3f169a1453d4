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
!define SENDTO_ENTRY "Orvane (liste du diaporama).lnk"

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
  ; "Envoyer vers" starts Orvane with the chosen files and folders as its arguments.
  CreateShortcut "$SENDTO\${SENDTO_ENTRY}" "$INSTDIR\Orvane.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${RELEASE_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Orvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; A running program cannot be removed: Windows refuses to open it for writing, and to delete it; a program that
; holds it open (a scanner, a preview) may refuse its deletion too. So that giving up never leaves one program
; removed and the other installed, both are first moved aside (a temporary name in the same folder, which no
; shortcut starts) and checked there; if either cannot be, both are put back, and the user is told, closes it
; and tries again, or gives up; silently, the uninstaller gives up (status 2). Only then are both deleted.
!define RUNNING_TEXT "est en cours d'exécution et ne peut pas être supprimé.$\r$\n$\r$\nFermez-le, puis cliquez sur Réessayer pour poursuivre la désinstallation, ou sur Annuler pour l'abandonner."
!define RUNNING_ABORT "Désinstallation abandonnée : le programme est en cours d'exécution."
!define ASIDE ".desinstallation"

; $R1 names the first program that could not be moved aside and opened for writing there; empty while both can.
!macro MoveAside PROGRAM
  StrCmp $R1 "" 0 aside_${PROGRAM}_done
  IfFileExists "$INSTDIR\${PROGRAM}.exe" 0 aside_${PROGRAM}_done
  ClearErrors
  Rename "$INSTDIR\${PROGRAM}.exe" "$INSTDIR\${PROGRAM}.exe${ASIDE}"
  IfErrors aside_${PROGRAM}_held
  ; A running program can be renamed on Windows, but not opened for writing.
  FileOpen $0 "$INSTDIR\${PROGRAM}.exe${ASIDE}" a
  IfErrors aside_${PROGRAM}_held
  FileClose $0
  Goto aside_${PROGRAM}_done
  aside_${PROGRAM}_held:
  StrCpy $R1 "${PROGRAM}"
  aside_${PROGRAM}_done:
!macroend

!macro PutBack PROGRAM
  IfFileExists "$INSTDIR\${PROGRAM}.exe${ASIDE}" 0 back_${PROGRAM}
  Rename "$INSTDIR\${PROGRAM}.exe${ASIDE}" "$INSTDIR\${PROGRAM}.exe"
  back_${PROGRAM}:
!macroend

!macro DeleteAside PROGRAM
  StrCmp $R1 "" 0 deleted_${PROGRAM}
  ClearErrors
  Delete "$INSTDIR\${PROGRAM}.exe${ASIDE}"
  IfErrors 0 deleted_${PROGRAM}
  StrCpy $R1 "${PROGRAM}"
  deleted_${PROGRAM}:
!macroend

; Removes what the installer put there, by name, and nothing else: the files in c:\windows\temp (the list,
; the hand-off file, the copies) are the user's data, and a file the user put in the folder keeps it.
Section "Uninstall"
  SetShellVarContext current
  ; What an uninstall that was ended outright may have left aside.
  Delete "$INSTDIR\Orvane.exe${ASIDE}"
  Delete "$INSTDIR\Tessil.exe${ASIDE}"
  remove_programs:
  StrCpy $R1 ""
  !insertmacro MoveAside Orvane
  !insertmacro MoveAside Tessil
  !insertmacro DeleteAside Orvane
  !insertmacro DeleteAside Tessil
  StrCmp $R1 "" programs_removed
  !insertmacro PutBack Orvane
  !insertmacro PutBack Tessil
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R1 ${RUNNING_TEXT}" /SD IDCANCEL IDRETRY remove_programs
  Abort "${RUNNING_ABORT}"
  programs_removed:
  Delete "$SMPROGRAMS\Orvane.lnk"
  Delete "$SENDTO\${SENDTO_ENTRY}"
  Delete "$INSTDIR\LISEZMOI.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  RMDir "$INSTDIR"
  ; The user's programs folder too, if that leaves it empty (this installer may have made it).
  RMDir "$LOCALAPPDATA\Programs"
SectionEnd
