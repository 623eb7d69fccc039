; The per-user installer of Quillo, made by the target `dist` (packaging/CMakeLists.txt):
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.48 -DVERSION_QUAD=1.48.0.0 -DSTAGE=<folder>
;            -DICON=<quillo.ico> -DOUTFILE=<setup.exe> quillo.nsi
; STAGE holds Quillo.exe, Hookra.dll, parser.dll, README.txt and LICENSE.txt.
;
; Quillo keeps gesture.ini beside Quillo.exe, so it goes into a folder the user can write to,
; %LOCALAPPDATA%\Programs\Quillo, and the installer needs no administrator rights. Installing
; over an older version and uninstalling first ask a running Quillo of that folder to close, as
; Exit in its menu does: it saves its settings and ends. gesture.ini is never replaced; the
; uninstaller removes it only when asked to.

Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestSupportedOS all

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillo"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define PUBLISHER "The Quillo developers"
; SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
!define PROCESS_WAIT_AND_QUERY 0x00101000
; How long a closing Quillo may take to save its settings and end, in ms.
!define CLOSE_TIMEOUT 20000

Name "Quillo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quillo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Quillo ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quillo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(StartQuillo)"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; Quillo speaks English and Russian; the installer takes the user's language when it is one
; of them.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString StartQuillo ${LANG_ENGLISH} "Start Quillo"
LangString StartQuillo ${LANG_RUSSIAN} "Запустить Quillo"
LangString Closing ${LANG_ENGLISH} "Closing the running Quillo..."
LangString Closing ${LANG_RUSSIAN} "Закрывается запущенный Quillo..."
LangString StillRunning ${LANG_ENGLISH} "Quillo in $INSTDIR is still running.$\r$\n$\r$\nChoose Exit in the menu of its icon in the notification area, then Retry."
LangString StillRunning ${LANG_RUSSIAN} "Quillo из папки $INSTDIR всё ещё работает.$\r$\n$\r$\nВыберите «Выход» в меню его значка в области уведомлений и нажмите «Повтор»."
LangString ProgramSection ${LANG_ENGLISH} "Quillo"
LangString ProgramSection ${LANG_RUSSIAN} "Quillo"
LangString ProgramText ${LANG_ENGLISH} "The program, its Start-menu entry and its autostart."
LangString ProgramText ${LANG_RUSSIAN} "Программа, её ярлык в меню «Пуск» и автозагрузка."
LangString SettingsSection ${LANG_ENGLISH} "Remove my settings"
LangString SettingsSection ${LANG_RUSSIAN} "Удалить мои настройки"
LangString SettingsText ${LANG_ENGLISH} "gesture.ini: your symbols, their commands and the options. Unchecked, they stay for a later install."
LangString SettingsText ${LANG_RUSSIAN} "gesture.ini: ваши символы, их команды и параметры. Без отметки они останутся для следующей установки."

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Quillo"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Quillo ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"

; CloseQuillo and un.CloseQuillo: every main window of Quillo (class TForm1) whose process runs
; $INSTDIR\Quillo.exe gets WM_CLOSE, which runs Quillo's own close path (hooks removed,
; "Language" and "Scale" saved, process ended); then the installer waits for the process
; itself to end before anything is replaced. A Quillo started from another folder is left
; alone. If one does not end in time, the user may close it and retry, or cancel.
!macro CLOSE_QUILLO un
Function ${un}CloseQuillo
    from_start:
    StrCpy $0 0
    next_window:
    FindWindow $0 "TForm1" "" 0 $0
    ${If} $0 = 0
        Return
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
    System::Call 'kernel32::OpenProcess(i ${PROCESS_WAIT_AND_QUERY}, i 0, i r1) p .r2'
    ${If} $2 P= 0
        Goto next_window
    ${EndIf}
    StrCpy $4 ""
    System::Call 'kernel32::QueryFullProcessImageNameW(p r2, i 0, w .r4, *i ${NSIS_MAX_STRLEN})'
    ${If} $4 != "$INSTDIR\Quillo.exe"
        System::Call 'kernel32::CloseHandle(p r2)'
        Goto next_window
    ${EndIf}
    DetailPrint "$(Closing)"
    SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    System::Call 'kernel32::WaitForSingleObject(p r2, i ${CLOSE_TIMEOUT}) i .r3'
    System::Call 'kernel32::CloseHandle(p r2)'
    ${If} $3 = 0
        Goto from_start  ; it has ended; look for another
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY from_start
    Abort
FunctionEnd
!macroend
!insertmacro CLOSE_QUILLO ""
!insertmacro CLOSE_QUILLO "un."

Section "-Quillo"
    SetOutPath "$INSTDIR"
    Call CloseQuillo
    SetOverwrite on
    File "${STAGE}/Quillo.exe"
    File "${STAGE}/Hookra.dll"
    File "${STAGE}/parser.dll"
    File "${STAGE}/README.txt"
    File "${STAGE}/LICENSE.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateShortcut "$SMPROGRAMS\Quillo.lnk" "$INSTDIR\Quillo.exe" "" "$INSTDIR\Quillo.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quillo"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quillo.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "un.$(ProgramSection)" UninstallProgram
    SectionIn RO
    Call un.CloseQuillo
    Delete "$INSTDIR\Quillo.exe"
    Delete "$INSTDIR\Hookra.dll"
    Delete "$INSTDIR\parser.dll"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\gesture.ini.tmp"  ; left only by an interrupted save
    Delete "$INSTDIR\Uninstall.exe"
    Delete "$SMPROGRAMS\Quillo.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The autostart value, when it starts this copy of Quillo (Quillo writes the path quoted).
    ReadRegStr $0 HKCU "${RUN_KEY}" "Quillo"
    ${If} $0 == '"$INSTDIR\Quillo.exe"'
    ${OrIf} $0 == "$INSTDIR\Quillo.exe"
        DeleteRegValue HKCU "${RUN_KEY}" "Quillo"
    ${EndIf}
SectionEnd

Section /o "un.$(SettingsSection)" UninstallSettings
    Delete "$INSTDIR\gesture.ini"
SectionEnd

Section "-un.Folder"
    RMDir "$INSTDIR"  ; only when empty: kept settings keep the folder
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${UninstallProgram} "$(ProgramText)"
    !insertmacro MUI_DESCRIPTION_TEXT ${UninstallSettings} "$(SettingsText)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
