# The warnings the project's own code is held to, for targets that do not take the
# framework's recommended flags (the engine builds without the framework).
add_library(tarvel_warnings INTERFACE)
target_compile_options(tarvel_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wstrict-aliasing -Wuninitialized -Wunused-parameter
    -Wsign-compare -Wsign-conversion -Wunreachable-code -Wcast-align -Wconversion -Woverloaded-virtual)
