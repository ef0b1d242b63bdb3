# Instrumented builds for scripts/harden.sh. Every target below the including directory is
# compiled with the chosen sanitizers, the framework included: a sanitizer only sees what it
# instruments, and ThreadSanitizer reports false races across uninstrumented code.

set(TARVEL_SANITIZERS "" CACHE STRING
    "Comma-separated sanitizers for every target, e.g. address,undefined or thread (clang or GCC)")
option(TARVEL_BUILD_FUZZERS "Build the libFuzzer targets in tests/fuzz (clang only)" OFF)

if(TARVEL_SANITIZERS)
    add_compile_options(-fsanitize=${TARVEL_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TARVEL_SANITIZERS})
endif()

if(TARVEL_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TARVEL_BUILD_FUZZERS needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()

    # Coverage feedback for the fuzzers; their own link step adds libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
