; The Windows installer: the plug-in bundles into the system-wide plug-in folders, the standalone
; app and tarvel-render into Program Files, a Start menu entry and an uninstaller that removes all
; of it and leaves the user's presets and settings. Runs silently with /S.
; makensis -DVERSION=1.0.0 -DSTAGE=<folder build-windows.sh filled> -DOUTFILE=<setup.exe> Tarvel.nsi
; A 64-bit installer, for a 64-bit plug-in and programs.
Target amd64-unicode

Name "Tarvel ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Korvane Audio\Tarvel"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KorvaneAudio-Tarvel"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; A plug-in bundle (a folder or a single file) of the stage's FORMAT folder, into the common
; plug-in folder of that format.
!macro InstallBundle FORMAT NAME
  SetOutPath "$COMMONFILES64\${FORMAT}"
  File /r "${STAGE}\${FORMAT}\${NAME}"
!macroend
!macro RemoveBundle FORMAT NAME
  RMDir /r "$COMMONFILES64\${FORMAT}\${NAME}"
  Delete "$COMMONFILES64\${FORMAT}\${NAME}"
!macroend

; The bundles that ship, one line each: the installer and the uninstaller both use this list.
!macro Bundles ACTION
  !insertmacro ${ACTION} "VST3" "Tarvel.vst3"
  !insertmacro ${ACTION} "CLAP" "Tarvel.clap"
!macroend

Section "Tarvel"
  !insertmacro Bundles InstallBundle

  SetOutPath "$INSTDIR"
  File "${STAGE}\Tarvel.exe"
  File "${STAGE}\tarvel-render.exe"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\Tarvel.lnk" "$INSTDIR\Tarvel.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tarvel ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Korvane Audio"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Presets and settings live in the user's roaming application data folder and stay.
Section "Uninstall"
  !insertmacro Bundles RemoveBundle

  Delete "$INSTDIR\Tarvel.exe"
  Delete "$INSTDIR\tarvel-render.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\Korvane Audio"

  SetShellVarContext all
  Delete "$SMPROGRAMS\Tarvel.lnk"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
