# The warnings the project's own code is held to, for targets that do not take the
# framework's recommended flags (the engine builds without the framework).
add_library(tarvel_warnings INTERFACE)
target_compile_options(tarvel_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wstrict-aliasing -Wuninitialized -Wunused-parameter
    -Wsign-compare -Wsign-conversion -Wunreachable-code -Wcast-align -Wconversion -Woverloaded-virtual)

option(TARVEL_WARNINGS_AS_ERRORS "Treat warnings in the project's own sources as errors" ON)

# Code that is not the project's own: the framework's module and wrapper sources, which every
# target linking a module compiles too, and the vendored code in third_party/. Their warnings are
# theirs to mend, and a newcomer reads a wall of them as a broken build, so they are not shown.
file(GLOB_RECURSE tarvel_foreign_sources
    "${JUCE_MODULES_DIR}/*.c" "${JUCE_MODULES_DIR}/*.cpp"
    "${PROJECT_SOURCE_DIR}/third_party/*.c" "${PROJECT_SOURCE_DIR}/third_party/*.cpp")

# How each source is compiled, in every target below this directory. The project's own: warnings
# are errors, and clang does not warn about conditions combined with & or |, which the sample loops
# do on purpose to have no branch per sample. Set on the sources, so that it comes after every
# target's flags. Foreign sources are compiled without warnings (and with what else an
# instrumented build gives them) and without the precompiled framework headers; the files the
# framework generates keep their warnings as warnings.
function(tarvel_apply_source_policies directory)
    set_property(SOURCE ${tarvel_foreign_sources} DIRECTORY "${directory}" APPEND PROPERTY
                 COMPILE_OPTIONS -w ${TARVEL_FOREIGN_SOURCE_OPTIONS})
    set_property(SOURCE ${tarvel_foreign_sources} DIRECTORY "${directory}" PROPERTY SKIP_PRECOMPILE_HEADERS ON)

    set(policy $<$<CXX_COMPILER_ID:Clang>:-Wno-bitwise-instead-of-logical>)
    if(TARVEL_WARNINGS_AS_ERRORS)
        list(APPEND policy -Werror)
    endif()

    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()

        get_target_property(sources ${target} SOURCES)
        foreach(source IN LISTS sources)
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${directory}")
            string(FIND "${path}" "${PROJECT_SOURCE_DIR}/" inTree)
            string(FIND "${path}" "${PROJECT_BINARY_DIR}/" inBuild)
            string(FIND "${path}" "${PROJECT_SOURCE_DIR}/third_party/" vendored)
            if(inTree EQUAL 0 AND NOT inBuild EQUAL 0 AND NOT vendored EQUAL 0 AND path MATCHES "\\.(c|cpp)$")
                get_property(options SOURCE "${path}" DIRECTORY "${directory}" PROPERTY COMPILE_OPTIONS)
                if(NOT "$<$<CXX_COMPILER_ID:Clang>:-Wno-bitwise-instead-of-logical>" IN_LIST options)
                    set_property(SOURCE "${path}" DIRECTORY "${directory}" APPEND PROPERTY COMPILE_OPTIONS "${policy}")
                endif()
            endif()
        endforeach()
    endforeach()

    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        tarvel_apply_source_policies("${subdirectory}")
    endforeach()
endfunction()
