# GoogleTest for the unit tests: the system's package, or with MSVC a pinned release built here
# with the same static runtime as every other target. QUILLO_FETCH_GOOGLETEST=OFF uses an installed
# one instead (it must be built for the static runtime, e.g. vcpkg's x64-windows-static).
option(QUILLO_FETCH_GOOGLETEST "Build GoogleTest from a pinned release" ${MSVC})
if(QUILLO_FETCH_GOOGLETEST)
    include(FetchContent)
    FetchContent_Declare(googletest
        URL https://github.com/google/googletest/archive/refs/tags/v1.14.0.tar.gz
        URL_HASH SHA256=8ad598c73ad796e0d8280b082cebd82a630d73e73cd3c70057938a6501bba5d7)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    FetchContent_MakeAvailable(googletest)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)
