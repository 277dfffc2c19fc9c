// Program entry point: the start-up steps that come before any form exists, then the program's wiring.
#include <windows.h>

#include "manager/program_wiring.h"
#include "ui/handles.h"
#include "ui/module_path.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    ::SetCurrentDirectoryA(ProgramFolderPath().c_str());
    // The screen-text capture library; the program runs without it (its commands report that).
    const TModuleHandle textCaptureLib(::LoadLibraryA("ICall.dll"));
    TKolvexProgram program;
    program.HostForm().TextCaptureLib = textCaptureLib.Get();
    return 0;
}
