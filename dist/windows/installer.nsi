; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer, made by Debian's makensis (dist/windows/make.sh):
;   makensis -DVERSION=1.0.0 -DSOURCE=FOLDER -DFILES=LIST.nsh -DICON=brelovka.ico -DOUTFILE=SETUP.exe installer.nsi
; SOURCE is the game's folder as the zip holds it; FILES lists its files and
; folders for the uninstaller (FileLine / FolderLine macros, folders deepest
; first); ICON is the game's icon, which both the installer and the
; uninstaller carry. The installer needs no administrator: it installs for the current
; user into %LOCALAPPDATA%\Programs\Brelovka, with Start-menu entries for the
; game and cistomat, an entry in the list of installed programs, and replays
; (.rpl) opened by the game (brelovka.exe --replay FILE). /S
; installs and uninstalls silently. The uninstaller removes exactly what was
; installed: the player's files (%APPDATA%\brelovka, or those of a portable
; game beside the program) stay.
Unicode true
# A 64-bit installer for the 64-bit game: Windows on x64 runs it without its
# 32-bit layer, and so does a Wine without one.
Target amd64-unicode
!ifndef VERSION | SOURCE | FILES | ICON | OUTFILE
  !error "makensis needs -DVERSION, -DSOURCE, -DFILES, -DICON and -DOUTFILE"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brelovka"
; The replays' file type, the current user's own.
!define REPLAY_EXTENSION_KEY "Software\Classes\.rpl"
!define REPLAY_TYPE "Brelovka.Replay"
!define REPLAY_TYPE_KEY "Software\Classes\${REPLAY_TYPE}"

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
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\brelovka.exe"
!define MUI_FINISHPAGE_TEXT "$(SavesWhere)"
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(SavesKept)"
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
LangString ReplayTypeName ${LANG_ENGLISH} "Brelovka replay"
LangString ReplayTypeName ${LANG_CZECH} "Záznam hry Brelovka"
LangString SavesWhere ${LANG_ENGLISH} "Brelovka is installed.$\r$\n$\r$\nIts settings, top five, saved game and replays are kept in $APPDATA\brelovka (beside the program instead, once a file portable.txt is there). Uninstalling the game keeps them."
LangString SavesWhere ${LANG_CZECH} "Brelovka je nainstalovaná.$\r$\n$\r$\nNastavení, nejlepší pětku, uloženou hru a záznamy her ukládá do $APPDATA\brelovka (je-li vedle programu soubor portable.txt, tak tam). Odinstalování hry je ponechá."
LangString SavesKept ${LANG_ENGLISH} "Brelovka will be removed from $INSTDIR. Your settings, top five, saved game and replays in $APPDATA\brelovka stay."
LangString SavesKept ${LANG_CZECH} "Brelovka bude odebrána ze složky $INSTDIR. Nastavení, nejlepší pětka, uložená hra a záznamy her v $APPDATA\brelovka zůstanou."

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

  ; A replay opened (a double click) is watched in the game.
  WriteRegStr HKCU "${REPLAY_EXTENSION_KEY}" "" "${REPLAY_TYPE}"
  WriteRegStr HKCU "${REPLAY_TYPE_KEY}" "" "$(ReplayTypeName)"
  WriteRegStr HKCU "${REPLAY_TYPE_KEY}\DefaultIcon" "" '"$INSTDIR\brelovka.exe",0'
  WriteRegStr HKCU "${REPLAY_TYPE_KEY}\shell\open\command" "" '"$INSTDIR\brelovka.exe" --replay "%1"'
  ; SHCNE_ASSOCCHANGED: Explorer reads the file types again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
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
  ; The file type goes; .rpl too while it is still ours.
  DeleteRegKey HKCU "${REPLAY_TYPE_KEY}"
  ReadRegStr $0 HKCU "${REPLAY_EXTENSION_KEY}" ""
  StrCmp $0 "${REPLAY_TYPE}" 0 +2
    DeleteRegKey HKCU "${REPLAY_EXTENSION_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
