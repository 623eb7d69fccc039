#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "parser_api.h"
#include "run_script.h"
#include "win32_executor.h"

extern "C" unsigned char ParseScript(const char* command) {
    try {
        quillo::script::Win32Executor executor;
        std::string reason;
        if (quillo::script::RunScript(command, executor, &reason)) return 1;
        const std::string line = "Quillo parser: " + reason + "\n";
        OutputDebugStringA(line.c_str());
        return 0;
    } catch (...) {
        return 0;
    }
}
