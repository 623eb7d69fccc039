# The program's version comes from project() alone. From it are made:
# - generated/quillo_version.h: QUILLO_VERSION, the text of the title bar, the tray tip and the
#   about box;
# - the version resource of each shipped binary (quillo_version_resource);
# - the names and the registry entries of the packages (packaging/).
set(QUILLO_VERSION_PATCH_OR_0 0)
if(NOT "${PROJECT_VERSION_PATCH}" STREQUAL "")
    set(QUILLO_VERSION_PATCH_OR_0 ${PROJECT_VERSION_PATCH})
endif()
# Four numbers, as Windows shows a file version: 1.48 is 1.48.0.0.
set(QUILLO_VERSION_QUAD
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${QUILLO_VERSION_PATCH_OR_0}.0")
set(QUILLO_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillo_version.h.in ${QUILLO_GENERATED_DIR}/quillo_version.h
               @ONLY)

# quillo_version_resource(<target> <description>): the file and product version, the
# description and the product name in the binary's version resource (Windows only).
function(quillo_version_resource target description)
    if(NOT WIN32)
        return()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(QUILLO_FILE_TYPE VFT_APP)
        set(QUILLO_FILE_NAME ${target}.exe)
    else()
        set(QUILLO_FILE_TYPE VFT_DLL)
        set(QUILLO_FILE_NAME ${target}.dll)
    endif()
    set(QUILLO_FILE_DESCRIPTION "${description}")
    set(QUILLO_INTERNAL_NAME ${target})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
