# Fails when a file under SOURCE_DIR includes a header of a layer above its own, or of a sibling
# on the same floor. Run as a script: cmake -DSOURCE_DIR=<src> [-DSTAMP=<file>] -P check_layers.cmake
#
# The floors of src/, lowest first. Folders joined by "|" share a floor and do not see each other.
# A file may include headers of its own folder and of the floors below it. docs/architecture.md
# draws the same picture; keep the two in step.
set(QUILLO_FLOORS
    "platform"
    "storage"
    "model"
    "core"
    "commands"
    "symbols|input"
    "shell"
    "win32|testing|native")

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "check_layers.cmake: SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# Floor and folder of every layer folder.
set(folders "")
set(floor 0)
foreach(entry IN LISTS QUILLO_FLOORS)
    string(REPLACE "|" ";" names "${entry}")
    foreach(name IN LISTS names)
        list(APPEND folders "${name}")
        set(floor_of_${name} ${floor})
    endforeach()
    math(EXPR floor "${floor} + 1")
endforeach()

# The layer folder a path ("symbols/recorder.cpp", "testing/memory_app.h") belongs to:
# the longest folder it starts with, empty for none.
function(layer_of path out)
    set(best "")
    foreach(name IN LISTS folders)
        string(LENGTH "${name}" n)
        string(LENGTH "${best}" b)
        if(path MATCHES "^${name}/" AND n GREATER b)
            set(best "${name}")
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
    layer_of("${source}" from)
    if(from STREQUAL "")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        layer_of("${header}" to)
        if(to STREQUAL "" OR to STREQUAL from)
            continue()
        endif()
        if(NOT floor_of_${to} LESS floor_of_${from})
            string(APPEND faults "\n  ${source} (${from}) includes ${header} (${to})")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes that do not point down the layers:${faults}\n"
                        "See docs/architecture.md.")
endif()
if(STAMP)
    file(TOUCH "${STAMP}")
endif()
