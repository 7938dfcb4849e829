; SPDX-License-Identifier: MIT
; The per-user installer: puts the .scr that fits the system into the user's own programs
; folder, selects it as the screen saver and registers an uninstaller; no administrator rights.
; Built by packaging/windows/make-installer, which passes VERSION, SCR32, SCR64, ASSETS,
; NOTICES (the folder of the licence and the third-party notices) and OUTFILE.
Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; No build-time file dates in the installer: the same programs give the same installer.
SetDateSave off

!ifndef VERSION | SCR32 | SCR64 | OUTFILE | ASSETS | NOTICES
  !error "build this script with packaging/windows/make-installer"
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!include Sections.nsh

!define APP_KEY "Purunimo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_KEY}"
!define DESKTOP_KEY "Control Panel\Desktop"
!define PUBLISHER "Purunimo team"
!define HOME_PAGE "https://purunimo.example.org/"
; The settings file the saver keeps beside itself.
!define SETTINGS_FILE "ぷるにも.ini"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATE_AND_SEND 3 ; SPIF_UPDATEINIFILE | SPIF_SENDCHANGE

Name "$(AppName)"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP_KEY}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
BrandingText "$(AppName) ${VERSION}"
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Purunimo"
VIAddVersionKey /LANG=0 "FileDescription" "ぷるにも Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright 2026-2027 Purunimo developers; MIT licence"

!define MUI_ICON "${ASSETS}\purunimo.ico"
!define MUI_UNICON "${ASSETS}\purunimo.ico"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "$(Welcome)"
; The progress pages stay until the user goes on, so what was done can be read.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!define MUI_FINISHPAGE_TEXT "$(Finished)"
; The text's room above the check box taller than MUI's default, which cuts it off.
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(OpenSettings)"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreenSaverSettings

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English first: the texts for every system whose language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

; The name in the installer's own texts: the romanised one where the texts are English.
LangString AppName ${LANG_ENGLISH} "Purunimo"
LangString AppName ${LANG_JAPANESE} "ぷるにも"
LangString Welcome ${LANG_ENGLISH} "This installs the screen saver Purunimo (ぷるにも) ${VERSION} for your account and selects it as your screen saver. No administrator rights are needed.$\r$\n$\r$\nAn earlier version is replaced; your settings stay. Apps in Settings can remove it again, and the screen saver you had before is then selected again.$\r$\n$\r$\n$_CLICK"
LangString Welcome ${LANG_JAPANESE} "スクリーンセーバー「ぷるにも」${VERSION} をこのユーザーにインストールし、スクリーンセーバーとして設定します。管理者の権限はいりません。$\r$\n$\r$\n以前のバージョンは置き換えられ、設定はそのまま残ります。設定の「アプリ」から削除でき、そのときは以前のスクリーンセーバーに戻ります。$\r$\n$\r$\n$_CLICK"
LangString CannotWrite ${LANG_ENGLISH} "The file$\r$\n$\r$\n$0$\r$\n$\r$\ncannot be written. Check that the folder can be written to and that the screen saver is not running, then try again."
LangString CannotWrite ${LANG_JAPANESE} "ファイル$\r$\n$\r$\n$0$\r$\n$\r$\nに書き込めません。フォルダーに書き込めること、スクリーンセーバーが動いていないことを確かめてから、もう一度お試しください。"
LangString Finished ${LANG_ENGLISH} "Purunimo ${VERSION} is installed and is now your screen saver.$\r$\n$\r$\nIn the screen saver settings you can see its preview, change its settings and choose how long Windows waits before it starts."
LangString Finished ${LANG_JAPANESE} "ぷるにも ${VERSION} をインストールし、スクリーンセーバーに選びました。$\r$\n$\r$\nスクリーンセーバーの設定で、プレビューや「ぷるにも」の設定、始まるまでの待ち時間を変えられます。"
LangString OpenSettings ${LANG_ENGLISH} "Open the screen saver settings"
LangString OpenSettings ${LANG_JAPANESE} "スクリーンセーバーの設定を開く"
LangString Selected ${LANG_ENGLISH} "Selected as the screen saver: $0"
LangString Selected ${LANG_JAPANESE} "スクリーンセーバーに設定しました: $0"
LangString Restored ${LANG_ENGLISH} "The previous screen saver is selected again."
LangString Restored ${LANG_JAPANESE} "以前のスクリーンセーバーに戻しました。"
LangString KeepSettings ${LANG_ENGLISH} "Keep your Purunimo settings?$\r$\n$\r$\nThey stay in $INSTDIR\${SETTINGS_FILE}, and installing Purunimo into this folder again uses them. No removes them as well."
LangString KeepSettings ${LANG_JAPANESE} "「ぷるにも」の設定を残しますか?$\r$\n$\r$\n設定は $INSTDIR\${SETTINGS_FILE} に残り、このフォルダーにもう一度インストールすると使われます。「いいえ」を選ぶと設定も削除します。"
LangString SettingsKept ${LANG_ENGLISH} "Your settings are kept: $INSTDIR\${SETTINGS_FILE}"
LangString SettingsKept ${LANG_JAPANESE} "設定を残しました: $INSTDIR\${SETTINGS_FILE}"
LangString NotRemoved ${LANG_ENGLISH} "Some files could not be removed (is the screen saver running?):$\r$\n$INSTDIR"
LangString NotRemoved ${LANG_JAPANESE} "削除できなかったファイルがあります (スクリーンセーバーが動いていませんか):$\r$\n$INSTDIR"

Var Saver ; the path the display settings hold for ours

; The display settings store a saver's path in its short form, which has no blanks for
; the command line the system starts it with; where short names are off, that form is the
; long path itself.
!macro OurSaverPath
  GetFullPathName /SHORT $Saver "$INSTDIR\purunimo.scr"
  ${If} $Saver == ""
    StrCpy $Saver "$INSTDIR\purunimo.scr"
  ${EndIf}
!macroend

; Stops the installation with a message (none in silent mode) and exit code 2. $0: the file.
!macro FailOnError
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "$(CannotWrite)" /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
!macroend

; One saver a system: .onInit leaves the one that fits selected, so the space the
; directory page asks for is that one's.
!macro SaverSection name file
  Section "-${name}" ${name}
    SetOverwrite try ; a file that cannot be written sets the error flag instead of asking
    ClearErrors
    SetOutPath "$INSTDIR"
    StrCpy $0 "$INSTDIR\purunimo.scr"
    File "/oname=purunimo.scr" "${file}"
    !insertmacro FailOnError
  SectionEnd
!macroend
!insertmacro SaverSection Saver64 "${SCR64}"
!insertmacro SaverSection Saver32 "${SCR32}"

; The display settings' screen saver page. From this 32-bit installer on 64-bit Windows, the
; system's own 64-bit Control Panel, not its 32-bit copy.
Function OpenScreenSaverSettings
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
FunctionEnd

Function .onInit
  ${If} ${RunningX64}
    !insertmacro UnselectSection ${Saver32}
  ${Else}
    !insertmacro UnselectSection ${Saver64}
  ${EndIf}
FunctionEnd

Section "Install"
  ClearErrors
  StrCpy $0 "$INSTDIR\uninstall.exe"
  WriteUninstaller "$0"
  !insertmacro FailOnError
  SetOutPath "$INSTDIR"
  StrCpy $0 "$INSTDIR\LICENSE.txt"
  File "${NOTICES}\LICENSE.txt"
  !insertmacro FailOnError
  StrCpy $0 "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  File "${NOTICES}\THIRD-PARTY-NOTICES.txt"
  !insertmacro FailOnError
  ; The settings file is the user's: never shipped, so an earlier version's stays as it was.

  !insertmacro OurSaverPath

  ; Remember what was selected before, unless that is ours (an install over an earlier one).
  ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Call IsOurs
  ${If} $2 == 0
    WriteRegStr HKCU "${UNINSTALL_KEY}" "PreviousScreenSaver" "$1"
    ReadRegStr $1 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "PreviousScreenSaveActive" "$1"
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$Saver"
  System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATE_AND_SEND})"
  StrCpy $0 "$Saver"
  DetailPrint "$(Selected)"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "ぷるにも (Purunimo)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\purunimo.scr,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOME_PAGE}"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section "Uninstall"
  !insertmacro OurSaverPath
  ; Give back the previous choice only while ours is still the selected one.
  ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Call un.IsOurs
  ${If} $2 == 1
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "PreviousScreenSaver"
    ${If} $1 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$1"
    ${EndIf}
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "PreviousScreenSaveActive"
    ${If} $1 == "1"
      StrCpy $3 1
    ${Else}
      StrCpy $3 0
    ${EndIf}
    System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i $3, p 0, i ${SPIF_UPDATE_AND_SEND})"
    ${If} $1 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive" ; it was not there before
    ${EndIf}
    DetailPrint "$(Restored)"
  ${EndIf}

  ClearErrors
  Delete "$INSTDIR\purunimo.scr"
  ; The settings are the user's: kept unless the user says otherwise (the silent uninstall
  ; keeps them), in the folder an install there finds them in again.
  ${If} ${FileExists} "$INSTDIR\${SETTINGS_FILE}"
    ${If} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION "$(KeepSettings)" /SD IDYES IDNO`
      Delete "$INSTDIR\${SETTINGS_FILE}"
    ${Else}
      DetailPrint "$(SettingsKept)"
    ${EndIf}
  ${EndIf}
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    ; The entry stays, so the uninstall can be run again once the files are free.
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(NotRemoved)" /SD IDOK
    SetErrorLevel 2
  ${Else}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
  ; Only when empty: the kept settings and files the user put there stay.
  RMDir "$INSTDIR"
SectionEnd

; $2 = 1 when the path in $1 names our installed saver (in its short or long form), else 0.
!macro IsOurs prefix
  Function ${prefix}IsOurs
    StrCpy $2 0
    ${If} $1 == "$Saver"
    ${OrIf} $1 == "$INSTDIR\purunimo.scr"
      StrCpy $2 1
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro IsOurs ""
!insertmacro IsOurs "un."
