; The per-user installer of Corvo Media, built on Linux by tools/package.sh:
;   makensis -DVERSION=1.2.3 -DSTAGE=folder-with-the-four-binaries -DOUTFILE=setup.exe corvo-media.nsi
; No administrator rights: it installs into the user's programs folder and writes only
; under HKEY_CURRENT_USER. Silent with /S; /NOLOGON leaves out the start at logon.
; The uninstaller (Uninstall.exe /S for silent) keeps the user's settings unless the
; user ticks "Remove my settings" or passes /REMOVESETTINGS.

; A 64-bit installer: the suite itself is a 64-bit program, and so nothing it writes
; goes through the 32-bit registry view.
Target amd64-unicode
SetCompressor /SOLID lzma
; Leave the build's file dates out, so the same commit gives the same installer.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WinMessages.nsh

!define PRODUCT "Corvo Media"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\CorvoMedia"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SETTINGS_KEY "Software\Halvo\Brimlow"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; The tray host's window class and its "Exit keyboard program" command.
!define HOST_CLASS "BELMOR"
!define HOST_EXIT_COMMAND 30001
; How long the host may take to end after it was asked, in steps of 200 ms.
!define HOST_EXIT_STEPS 50

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" ""

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(StartNow)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartSuite
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The suite's nine languages; the installer takes the one Windows shows, else English.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "Korean"
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "TradChinese"
!include "${__FILEDIR__}/languages.nsh"

; Asks a running tray host to end through its own exit path (its tray menu's "Exit
; keyboard program", which lets the engine close its windows and unhook first) and
; waits, bounded, until its window is gone. Posted, so a hung host cannot block us.
; Sets the error flag when it is still running.
!macro END_RUNNING_HOST prefix
Function ${prefix}EndRunningHost
    Push $0
    Push $1
    ClearErrors
    FindWindow $0 "${HOST_CLASS}"
    ${If} $0 <> 0
        DetailPrint "$(AskingToEnd)"
        System::Call "user32::PostMessage(p r0, i ${WM_COMMAND}, p ${HOST_EXIT_COMMAND}, p 0)"
        StrCpy $1 0
        ${Do}
            Sleep 200
            IntOp $1 $1 + 1
            FindWindow $0 "${HOST_CLASS}"
            ${IfThen} $0 = 0 ${|} ${ExitDo} ${|}
        ${LoopUntil} $1 >= ${HOST_EXIT_STEPS}
        ${If} $0 <> 0
            SetErrors
        ${Else}
            ; The window is gone; give the process a moment to let go of its files.
            Sleep 500
        ${EndIf}
    ${EndIf}
    Pop $1
    Pop $0
FunctionEnd
!macroend
!insertmacro END_RUNNING_HOST ""
!insertmacro END_RUNNING_HOST "un."

; Ends a running host, or stops with a message the user can act on.
!macro REQUIRE_HOST_ENDED prefix
    Call ${prefix}EndRunningHost
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONEXCLAMATION \
            "$(StillRunningMessage)" \
            /SD IDOK
        SetErrorLevel 2
        Abort "$(StillRunning)"
    ${EndIf}
!macroend

; The installed files that could not be removed, one a line; the uninstaller reports
; them at the end and exits with an error code.
Var Stayed

; Deletes one installed file; a file the ending host still holds is retried for up
; to 5 s. A file that stays is added to $Stayed.
!macro DELETE_INSTALLED file
    Push "${file}"
    Call un.DeleteInstalled
!macroend
Function un.DeleteInstalled
    Exch $0
    Push $1
    StrCpy $1 0
    ${Do}
        ClearErrors
        Delete "$0"
        ${IfNot} ${FileExists} "$0"
            ${Break}
        ${EndIf}
        IntOp $1 $1 + 1
        ${If} $1 >= 25
            DetailPrint "$(CouldNotRemoveFile)"
            StrCpy $Stayed "$Stayed$\r$\n$0"
            ${Break}
        ${EndIf}
        Sleep 200
    ${Loop}
    Pop $1
    Pop $0
FunctionEnd

; Rindle.exe runs only for the moment it takes to store a play list. One started from
; this folder that still runs gets two seconds to end, then it is ended (it replaces a
; play list whole or not at all). A copy elsewhere, a portable one, is left alone.
Function un.EndRindle
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    Push $5
    Push $6
    System::Call "kernel32::CreateToolhelp32Snapshot(i 2, i 0) p .r0"
    ${If} $0 P<> -1
        ; PROCESSENTRY32W of a 64-bit process: 568 bytes, the name at offset 44.
        System::Alloc 568
        Pop $1
        System::Call "*$1(i 568)"
        System::Call "kernel32::Process32FirstW(p r0, p r1) i .r2"
        ${DoWhile} $2 <> 0
            System::Call "*$1(i, i, i .r3, i, l, i, i, i, i, i, &w260 .r4)"
            ${If} $4 == "Rindle.exe"
                ; Terminate, query and wait.
                System::Call "kernel32::OpenProcess(i 0x101001, i 0, i r3) p .r5"
                ${If} $5 P<> 0
                    System::Call "kernel32::QueryFullProcessImageNameW(p r5, i 0, w .r4, *i ${NSIS_MAX_STRLEN}) i .r6"
                    ${If} $6 <> 0
                    ${AndIf} $4 == "$INSTDIR\Rindle.exe"
                        DetailPrint "$(EndingRindle)"
                        System::Call "kernel32::WaitForSingleObject(p r5, i 2000) i .r6"
                        ${If} $6 <> 0
                            System::Call "kernel32::TerminateProcess(p r5, i 1)"
                            System::Call "kernel32::WaitForSingleObject(p r5, i 5000)"
                        ${EndIf}
                    ${EndIf}
                    System::Call "kernel32::CloseHandle(p r5)"
                ${EndIf}
            ${EndIf}
            System::Call "kernel32::Process32NextW(p r0, p r1) i .r2"
        ${Loop}
        System::Free $1
        System::Call "kernel32::CloseHandle(p r0)"
    ${EndIf}
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

; Whether the folder holds nothing at all; pushes 1 or 0.
Function un.FolderIsEmpty
    Exch $0
    Push $1
    Push $2
    StrCpy $2 1
    FindFirst $1 $0 "$0\*.*"
    ${DoWhile} $0 != ""
        ${If} $0 != "."
        ${AndIf} $0 != ".."
            StrCpy $2 0
            ${Break}
        ${EndIf}
        FindNext $1 $0
    ${Loop}
    FindClose $1
    StrCpy $0 $2
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

Function StartSuite
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\Belmor.exe"'
FunctionEnd

Section "-${PRODUCT}" SecMain
    !insertmacro REQUIRE_HOST_ENDED ""
    SetOutPath "$INSTDIR"
    File "${STAGE}\Belmor.exe"
    File "${STAGE}\Vantora.dll"
    File "${STAGE}\Ostrel.dll"
    File "${STAGE}\Rindle.exe"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateDirectory "$SMPROGRAMS"
    CreateShortCut "${SHORTCUT}" "$INSTDIR\Belmor.exe" "" "$INSTDIR\Belmor.exe" 0 \
        SW_SHOWNORMAL "" "$(Shortcut)"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\Belmor.exe",0'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; The logon choice of an earlier installation does not stick: the section below decides.
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
SectionEnd

Section "$(LogonSection)" SecLogon
    WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\Belmor.exe"'
SectionEnd

Function .onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/NOLOGON" $1
    ${IfNot} ${Errors}
        !insertmacro UnselectSection ${SecLogon}
    ${EndIf}
FunctionEnd

Section "un.${PRODUCT}" UnSecMain
    SectionIn RO
    !insertmacro REQUIRE_HOST_ENDED "un."
    Call un.EndRindle
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
    Delete "${SHORTCUT}"
    !insertmacro DELETE_INSTALLED "$INSTDIR\Belmor.exe"
    !insertmacro DELETE_INSTALLED "$INSTDIR\Vantora.dll"
    !insertmacro DELETE_INSTALLED "$INSTDIR\Ostrel.dll"
    !insertmacro DELETE_INSTALLED "$INSTDIR\Rindle.exe"
SectionEnd

Section /o "un.$(RemoveSettingsSection)" UnSecSettings
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Halvo"
    ${For} $0 1 3
        ${If} ${FileExists} "$INSTDIR\Belmorpreset$0.asx"
            !insertmacro DELETE_INSTALLED "$INSTDIR\Belmorpreset$0.asx"
        ${EndIf}
    ${Next}
SectionEnd

; Says what stayed, and fails: files that could not be removed keep the uninstaller and
; its entry, so it can run again once what holds them has ended.
Section "-un.Report"
    ${If} $Stayed != ""
        MessageBox MB_OK|MB_ICONEXCLAMATION \
            "$(FilesStayedMessage)" \
            /SD IDOK
        SetErrorLevel 3
        Abort "$(SomeFilesStayed)"
    ${EndIf}
    ; Run in place (_?=), the uninstaller cannot remove itself.
    ${If} $EXEPATH != "$INSTDIR\Uninstall.exe"
        Delete "$INSTDIR\Uninstall.exe"
    ${EndIf}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; Only an empty folder goes: the preset play lists beside the program are the
    ; user's, and a folder the user chose may hold other files.
    RMDir "$INSTDIR"
    ${If} ${FileExists} "$INSTDIR\*.*"
        Push "$INSTDIR"
        Call un.FolderIsEmpty
        Pop $0
        ${If} $0 = 1
            MessageBox MB_OK|MB_ICONEXCLAMATION "$(FolderStayedMessage)" /SD IDOK
            SetErrorLevel 3
            Abort "$(FolderStayed)"
        ${EndIf}
        DetailPrint "$(FolderKept)"
    ${EndIf}
SectionEnd

Function un.onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/REMOVESETTINGS" $1
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${UnSecSettings}
    ${EndIf}
FunctionEnd
