; The Windows setup of Kivo Auto Clicker, made by scripts/windows/build-setup.sh
; with Debian's makensis. It defines:
;   KIVO_DEFINES          the build's version and vendor (setup-defines.nsh, from CMake)
;   KIVO_LANGUAGES        the languages and our own texts (nsis-strings.py, from transl.dt)
;   KIVO_INSTALL_FILES    File lines for every file of dist/windows
;   KIVO_UNINSTALL_FILES  the Delete and RMDir lines that take exactly those away
;   KIVO_ICON, KIVO_OUTFILE, KIVO_COMPRESSOR
;   KIVO_SIGN             (optional) a command that signs the file named after it

Unicode true
; Debian's wine64 runs no 32-bit program, and the program itself is 64-bit.
Target amd64-unicode
; lzma: the smallest download (build-setup.sh picks).
!define /ifndef KIVO_COMPRESSOR lzma
SetCompressor /SOLID ${KIVO_COMPRESSOR}
ManifestDPIAware true

!include "${KIVO_DEFINES}"
!define KIVO_NAME "Kivo Auto Clicker"
!define KIVO_EXE "kivo-autoclicker.exe"
!define KIVO_UNINSTALLER "uninstall.exe"
!define KIVO_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KivoAutoClicker"
!define KIVO_SHORTCUT "$SMPROGRAMS\${KIVO_NAME}.lnk"

Name "${KIVO_NAME}"
OutFile "${KIVO_OUTFILE}"
BrandingText "${KIVO_NAME} ${KIVO_VERSION}"
VIProductVersion "${KIVO_VERSION_QUAD}"
VIFileVersion "${KIVO_VERSION_QUAD}"

!ifdef KIVO_SIGN
  ; Signed after makensis writes them, so the signature covers the final bytes.
  !finalize '${KIVO_SIGN} "%1"' = 0
  !uninstfinalize '${KIVO_SIGN} "%1"' = 0
!endif

; Per machine by default (with the elevation request), per user for whoever
; chooses it or cannot elevate. The Uninstall key remembers where and how.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${KIVO_NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${KIVO_UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${KIVO_UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
; Our own texts: NSIS has the page's texts in only some of our languages.
!define MULTIUSER_INSTALLMODEPAGE_TEXT_TOP "$(KivoInstallModeTop)"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_ALLUSERS "$(KivoInstallModeAllUsers)"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_CURRENTUSER "$(KivoInstallModeCurrentUser)"
!define MULTIUSER_PAGE_CUSTOMFUNCTION_SHOW KivoInstallModeShow
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${KIVO_ICON}"
!define MUI_UNICON "${KIVO_ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; No "run now" box: the program would run with the setup's elevation.
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!include "${KIVO_LANGUAGES}"

VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${KIVO_NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${KIVO_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${KIVO_PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${KIVO_NAME} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${KIVO_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${KIVO_PUBLISHER}"

Function KivoInstallModeShow
  !insertmacro MUI_HEADER_TEXT "$(KivoInstallModeTitle)" "$(KivoInstallModeSubtitle)"
FunctionEnd

; The language of the system's user interface, as the program picks its own.
!macro KIVO_LANGUAGE_FROM_SYSTEM
  System::Call 'kernel32::GetSystemDefaultUILanguage() i .r0'
  IntOp $0 $0 & 0xFF
  !insertmacro KIVO_SELECT_LANGUAGE $0
!macroend

; A running copy of the installed program is asked to close through its
; windows, the way Windows asks it at log-off, so it saves its settings; it
; is never killed. Each round asks every window of it again (a message box
; it shows goes first, then the window it blocked). One that stays after
; four rounds is left to the user: Retry, or Cancel, which stops here (in
; silent mode at once, with exit code 2).
!macro KIVO_CLOSE_RUNNING PREFIX
Function ${PREFIX}KivoCloseRunning
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  DetailPrint "$(KivoAskingToClose)"
scan:
  StrCpy $6 0
round:
  StrCpy $0 0
  StrCpy $7 0
next:
  ; Every top-level window; the program's own carry its name first in the caption.
  FindWindow $0 "" "" 0 $0
  IntPtrCmp $0 0 wait
  System::Call 'user32::GetWindowTextW(p r0, w .r4, i ${NSIS_MAX_STRLEN}) i'
strip:
  StrCpy $5 $4 1
  StrCmp $5 " " 0 +3
    StrCpy $4 $4 "" 1
    Goto strip
  StrCpy $5 $4 17
  StrCmp $5 "${KIVO_NAME}" 0 next
  System::Call 'user32::GetWindowThreadProcessId(p r0, *i 0 r1) i'
  ; SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
  System::Call 'kernel32::OpenProcess(i 0x101000, i 0, i r1) p .r2'
  IntPtrCmp $2 0 next
  StrCpy $3 ""
  System::Call 'kernel32::QueryFullProcessImageNameW(p r2, i 0, w .r3, *i ${NSIS_MAX_STRLEN}) i'
  ; Another copy elsewhere is not ours to close.
  StrCmp $3 "$INSTDIR\${KIVO_EXE}" 0 other
  System::Call 'user32::PostMessageW(p r0, i 0x10, p 0, p 0) i'
  ; The first copy found is waited for; the others come in the next scan.
  IntPtrCmp $7 0 0 other other
  StrCpy $7 $2
  Goto next
other:
  System::Call 'kernel32::CloseHandle(p r2) i'
  Goto next
wait:
  IntPtrCmp $7 0 done
  System::Call 'kernel32::WaitForSingleObject(p r7, i 5000) i .r5'
  System::Call 'kernel32::CloseHandle(p r7) i'
  ; WAIT_OBJECT_0: gone; look again for another copy.
  IntCmp $5 0 scan
  IntOp $6 $6 + 1
  IntCmp $6 4 0 round 0
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(KivoStillRunning)" /SD IDCANCEL IDRETRY scan
  SetErrorLevel 2
  Quit
done:
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro KIVO_CLOSE_RUNNING ""
!insertmacro KIVO_CLOSE_RUNNING "un."

Function .onInit
  !insertmacro KIVO_LANGUAGE_FROM_SYSTEM
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro KIVO_LANGUAGE_FROM_SYSTEM
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "-Install"
  Call KivoCloseRunning
  ; An older version here goes first through its own uninstaller, in place
  ; (_?=) and waited for, so no file it had and this one lacks stays behind.
  ReadRegStr $0 SHCTX "${KIVO_UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
  ${AndIf} ${FileExists} "$INSTDIR\${KIVO_UNINSTALLER}"
    ExecWait '"$INSTDIR\${KIVO_UNINSTALLER}" /S /$MultiUser.InstallMode _?=$INSTDIR'
  ${EndIf}

  !include "${KIVO_INSTALL_FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${KIVO_UNINSTALLER}"
  CreateShortcut "${KIVO_SHORTCUT}" "$INSTDIR\${KIVO_EXE}" "" "$INSTDIR\${KIVO_EXE}" 0

  WriteRegStr SHCTX "${KIVO_UNINSTALL_KEY}" "DisplayName" "${KIVO_NAME}"
  WriteRegStr SHCTX "${KIVO_UNINSTALL_KEY}" "DisplayVersion" "${KIVO_VERSION}"
  WriteRegStr SHCTX "${KIVO_UNINSTALL_KEY}" "Publisher" "${KIVO_PUBLISHER}"
  WriteRegStr SHCTX "${KIVO_UNINSTALL_KEY}" "URLInfoAbout" "${KIVO_WEBSITE}"
  WriteRegStr SHCTX "${KIVO_UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${KIVO_EXE}",0'
  WriteRegStr SHCTX "${KIVO_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${KIVO_UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\${KIVO_UNINSTALLER}" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${KIVO_UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\${KIVO_UNINSTALLER}" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${KIVO_UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${KIVO_UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${KIVO_UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Takes away what the setup put there and nothing else: the user's settings
; and macros (%APPDATA%\Kivo Auto Clicker) and the program's own registry
; values stay.
Section "Uninstall"
  Call un.KivoCloseRunning
  !include "${KIVO_UNINSTALL_FILES}"
  Delete "$INSTDIR\${KIVO_UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "${KIVO_SHORTCUT}"
  DeleteRegKey SHCTX "${KIVO_UNINSTALL_KEY}"
SectionEnd
