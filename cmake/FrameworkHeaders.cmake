# Most of the time a source of this project takes to compile goes into the framework's module
# headers. A target with many such sources parses them once, into a precompiled header that each
# of its sources starts from: the project's sources then compile in about half the time, the
# heaviest in a quarter. The framework's own sources and the vendored ones are left out
# (cmake/Warnings.cmake): some set options before they include their module's header. Configure
# with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build without, e.g. to check that every source
# includes what it uses.
function(tarvel_precompile_framework_headers)
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} PRIVATE
            "$<$<COMPILE_LANGUAGE:CXX>:<juce_audio_processors/juce_audio_processors.h$<ANGLE-R>>")
    endforeach()
endfunction()
