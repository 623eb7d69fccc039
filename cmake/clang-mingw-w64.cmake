# Cross build for 64-bit Windows with clang, on the MinGW-w64 headers and libraries and the C++
# library of MinGW-w64 GCC (posix thread model), linked with lld. Everything else as with GCC.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET x86_64-w64-windows-gnu)
set(CMAKE_CXX_COMPILER_TARGET x86_64-w64-windows-gnu)

# clang does not find Debian's GCC folder for the target by itself (its name, "12-posix", is not
# a version), so the C++ headers and libraries are given here.
file(GLOB quillo_mingw_gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/x86_64-w64-mingw32/*-posix)
list(SORT quillo_mingw_gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET quillo_mingw_gcc_dirs 0 quillo_mingw_gcc)
set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${quillo_mingw_gcc}/include/c++ -isystem ${quillo_mingw_gcc}/include/c++/x86_64-w64-mingw32 -isystem ${quillo_mingw_gcc}/include/c++/backward")
# lld resolves symbols across archives in any order, so the thread library of the static C++
# library can come first.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${quillo_mingw_gcc} -lpthread")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld -L${quillo_mingw_gcc} -lpthread")
