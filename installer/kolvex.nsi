; The Windows installer of Kolvex, made by tools/package.sh with NSIS. One script for both installers: the
; 32-bit program (Target x86-unicode) and the 64-bit one (Target amd64-unicode, X64 defined).
; package.sh defines VERSION ("10.1.02e"), VERSION_NUMBERS ("10.1.2.5"), FILES (the folder of the files to
; install, laid out as in the program folder), ICON (the program's icon file) and OUTFILE.

Unicode true
!ifdef X64
  Target amd64-unicode
!else
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!ifdef X64
  !include x64.nsh
!endif

!define PRODUCT "Kolvex"
!define PUBLISHER "Pelwor"
!define SETTINGS_KEY "Software\Pelwor\Kolvex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kolvex"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; Held by the running tray program.
!define INSTANCE_MUTEX "Kolvex_Single_Instance"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
!ifdef X64
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  InstallDir "$PROGRAMFILES\${PRODUCT}"
!endif
; An upgrade goes where the last install went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
; The progress page stays until the user moves on, so that the log can be read.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!define MUI_FINISHPAGE_RUN "$INSTDIR\kolvex.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Sets $0 to 1 when the program runs (the tray program, or any process that holds the program file open),
; else 0. DIR is the program folder.
!macro ProgramRunning DIR
  StrCpy $0 0
  System::Call 'kernel32::OpenMutexW(i 0x100000, i 0, w "${INSTANCE_MUTEX}") p .r1'
  ${If} $1 P<> 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
  ${ElseIf} ${FileExists} "${DIR}\kolvex.exe"
    ClearErrors
    FileOpen $1 "${DIR}\kolvex.exe" a
    ${If} ${Errors}
      StrCpy $0 1
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
!macroend

!macro RefuseWhileRunning DIR
  !insertmacro ProgramRunning "${DIR}"
  ${If} $0 = 1
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is running. Close it (Exit in its tray menu), then start this again." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

Function .onInit
!ifdef X64
  SetRegView 64
!endif
FunctionEnd

Section "${PRODUCT}" SecProgram
  SectionIn RO
  !insertmacro RefuseWhileRunning "$INSTDIR"
  SetOutPath "$INSTDIR"
  File "${FILES}\kolvex.exe"
  File "${FILES}\zivr.exe"
  File "${FILES}\README.md"
  !if /FileExists "${FILES}\kolvex.chm"
    File "${FILES}\kolvex.chm"
  !endif
  SetOutPath "$INSTDIR\Samples"
  File /r "${FILES}\Samples\*.*"
  CreateDirectory "$INSTDIR\imports"
  SetOutPath "$INSTDIR"

  WriteRegStr HKCU "${SETTINGS_KEY}" "SetupSource" "$EXEPATH"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\kolvex.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Script Editor.lnk" "$INSTDIR\kolvex.exe" "-EDITOR"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kolvex.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Desktop shortcut" SecDesktop
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\kolvex.exe"
SectionEnd

Section "Start with Windows (in the tray)" SecStartup
  WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\kolvex.exe" -HIDE'
SectionEnd

Function un.onInit
!ifdef X64
  SetRegView 64
!endif
FunctionEnd

Section "un.${PRODUCT}" UnSecProgram
  SectionIn RO
  !insertmacro RefuseWhileRunning "$INSTDIR"
  Delete "$INSTDIR\kolvex.exe"
  Delete "$INSTDIR\zivr.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\kolvex.chm"
  RMDir /r "$INSTDIR\Samples"
  ; The user's own libraries stay.
  RMDir "$INSTDIR\imports"
  Delete "$INSTDIR\uninstall.exe"

  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Script Editor.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; Off unless ticked: the data folder (the user's macros, groups and scripts) and the program's settings.
Section /o "un.Remove my data folder, macros and settings" UnSecData
  ReadRegStr $0 HKCU "${SETTINGS_KEY}" "DataDir"
  ; Without a data folder of its own, the program keeps its data in its own folder.
  ${If} $0 == ""
    StrCpy $0 "$INSTDIR"
  ${EndIf}
  StrLen $1 $0
  ${If} $1 > 3
    RMDir /r "$0"
  ${EndIf}
  DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd

Section "-un.Folder"
  ; Gone when nothing of the user's is left in it.
  RMDir "$INSTDIR"
SectionEnd
