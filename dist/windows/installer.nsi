; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer, made by Debian's makensis (dist/windows/make.sh):
;   makensis -DVERSION=1.0.0 -DSOURCE=FOLDER -DFILES=LIST.nsh -DOUTFILE=SETUP.exe installer.nsi
; SOURCE is the game's folder as the zip holds it; FILES lists its files and
; folders for the uninstaller (FileLine / FolderLine macros, folders deepest
; first). The installer needs no administrator: it installs for the current
; user into %LOCALAPPDATA%\Programs\Brelovka, with Start-menu entries for the
; game and cistomat and an entry in the list of installed programs. /S
; installs and uninstalls silently. The uninstaller removes exactly what was
; installed: the player's files (%APPDATA%\brelovka, or those of a portable
; game beside the program) stay.
Unicode true
# A 64-bit installer for the 64-bit game: Windows on x64 runs it without its
# 32-bit layer, and so does a Wine without one.
Target amd64-unicode
!ifndef VERSION | SOURCE | FILES | OUTFILE
  !error "makensis needs -DVERSION, -DSOURCE, -DFILES and -DOUTFILE"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brelovka"

Name "Brelovka vs K7.B ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Brelovka"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "Brelovka ${VERSION}"

!include MUI2.nsh
!include FileFunc.nsh
!define MUI_FINISHPAGE_RUN "$INSTDIR\brelovka.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; English first: the language of any Windows that is not Czech.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Czech"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Brelovka vs K7.B"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Brelovka vs K7.B installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "GPL-3.0-or-later"

LangString GameEntry ${LANG_ENGLISH} "Brelovka"
LangString GameEntry ${LANG_CZECH} "Brelovka"
LangString ResetEntry ${LANG_ENGLISH} "Cistomat (reset the top five)"
LangString ResetEntry ${LANG_CZECH} "Cistomat (výchozí nejlepší pětka)"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Brelovka"
  CreateShortcut "$SMPROGRAMS\Brelovka\$(GameEntry).lnk" "$INSTDIR\brelovka.exe"
  CreateShortcut "$SMPROGRAMS\Brelovka\$(ResetEntry).lnk" "$INSTDIR\cistomat.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Brelovka vs K7.B"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Brelovka developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brelovka.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The uninstaller deletes the files it installed, one by one, and each
; folder it made only when that is empty then.
!macro FileLine NAME
  Delete "$INSTDIR\${NAME}"
!macroend
!macro FolderLine NAME
  RMDir "$INSTDIR\${NAME}"
!macroend

Section "Uninstall"
  SetShellVarContext current
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Brelovka\*.lnk"
  RMDir "$SMPROGRAMS\Brelovka"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
