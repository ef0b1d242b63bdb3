# Instrumented builds for scripts/harden.sh. Every target below the including directory is
# compiled with the chosen sanitizers, the framework included: a sanitizer only sees what it
# instruments, and ThreadSanitizer reports false races across uninstrumented code. The one
# exception is UndefinedBehaviorSanitizer on foreign sources (TARVEL_FOREIGN_SOURCE_OPTIONS, which
# Warnings.cmake applies): what it would find there is the framework's to mend, not a misuse by
# this project, and it makes the framework's large sources take three times as long to compile.

set(TARVEL_SANITIZERS "" CACHE STRING
    "Comma-separated sanitizers for every target, e.g. address,undefined or thread (clang or GCC)")
option(TARVEL_BUILD_FUZZERS "Build the libFuzzer targets in tests/fuzz (clang only)" OFF)

if(TARVEL_SANITIZERS)
    add_compile_options(-fsanitize=${TARVEL_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TARVEL_SANITIZERS})
    if(TARVEL_SANITIZERS MATCHES "undefined")
        set(TARVEL_FOREIGN_SOURCE_OPTIONS -fno-sanitize=undefined)
    endif()
endif()

if(TARVEL_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TARVEL_BUILD_FUZZERS needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()

    # Coverage feedback for the fuzzers; their own link step adds libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
