cmake_minimum_required(VERSION 3.25)

# Checks that every source file under SOURCE_DIR includes headers only from
# its own folder and the folders beneath it, so that a header-only reach up
# the layers is caught as surely as a call, which would not link.
#   cmake -DSOURCE_DIR=<src> -P CheckLayering.cmake

# The folders each folder may include from, besides itself.
set(below_storage "")
set(below_archives storage)
set(below_shell storage archives)
set(below_tools storage archives shell)
set(below_reports storage archives shell)
set(below_output storage archives shell reports)
set(below_retrieval storage archives shell reports output)
set(below_screens storage archives shell tools reports output retrieval)
# Start-up and the launcher stand above every screen; they live in the
# shell's folder but not in its library.
set(startup_files Screens.cpp TfrmAvvio TfrmCambiaPassword TfrmInfo TfrmPassword TfrmSplash)

set(faults "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${source}")
    if(NOT DEFINED below_${folder})
        continue() # the program and the build tools stand above everything
    endif()
    get_filename_component(base "${source}" NAME_WE)
    get_filename_component(name "${source}" NAME)
    set(startup FALSE)
    if(folder STREQUAL "shell" AND (base IN_LIST startup_files OR name IN_LIST startup_files))
        set(startup TRUE)
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
        if(header MATCHES "^([^/]+)/")
            set(from "${CMAKE_MATCH_1}")
            if(NOT startup AND NOT from STREQUAL folder AND NOT from IN_LIST below_${folder})
                list(APPEND faults "${source} includes ${header}")
            endif()
        elseif(folder STREQUAL "shell" AND NOT startup)
            get_filename_component(header_base "${header}" NAME_WE)
            if(header_base IN_LIST startup_files AND NOT header STREQUAL "Screens.h")
                list(APPEND faults "${source} includes the start-up's ${header}")
            endif()
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes that reach up the layers:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "Layering: ${count} files include only from beneath them")
