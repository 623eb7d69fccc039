# quillo_warnings(<target>): high warning level on every compiler, per target.
function(quillo_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 -Wno-sign-conversion)
    endif()
endfunction()

# MSVC: every target on the static C runtime, libraries and tests included (the runtime is a
# compile option, and objects built for another runtime than the program they go into fail to
# link with LNK2038). Set before any target, so that fetched libraries (GoogleTest) follow it too,
# also those that declare an older minimum CMake version.
set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
set(CMAKE_POLICY_DEFAULT_CMP0091 NEW)

# Windows binaries import only system DLLs (MinGW: the C++ runtime linked in; MSVC: above).
function(quillo_static_runtime target)
    if(MINGW)
        target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    endif()
endfunction()

# The three shipped binaries, as small as they can be, in files that can be mapped page by page:
# - A MinGW release build leaves out the symbols and debug information, most of which comes
#   from the static C++ runtime (about 0.3 MB in each of Quillo.exe and parser.dll).
# - Sections start on 4 KB boundaries of the file. Wine maps a section straight from the file
#   only when its place in the file is page-aligned; with the linker's default 512-byte
#   alignment it copies the section into private memory, so the whole code of each binary
#   counted as private memory of the process. Windows maps images either way.
# MSVC keeps its symbols in a separate .pdb.
function(quillo_shipped_binary target)
    if(MINGW)
        target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>
                            -Wl,--file-alignment,4096)
    endif()
endfunction()
