# JUCE modules are source-level libraries: every target that links one compiles the
# module sources again. These helpers compile them once into a static library and
# hand its include paths and definitions on to whatever links it.

function(tarvel_export_juce_usage target)
    target_include_directories(${target}
        INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    # Which plug-in wrapper to compile is each wrapper target's own choice: handing on the shared
    # code's list of formats would build every wrapper into every plug-in binary.
    target_compile_definitions(${target}
        INTERFACE "$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,EXCLUDE,^(JucePlugin_Build_|JUCE_SHARED_CODE)>")
    target_compile_options(${target}
        INTERFACE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
endfunction()

# A static JUCE build for programs that host plug-ins (VST3 and LV2) and read or write audio files.
function(tarvel_add_juce_host_library target)
    add_library(${target} STATIC)
    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_processors
            juce::juce_audio_formats
            juce::juce_audio_utils
        PUBLIC
            juce::juce_recommended_config_flags
            tarvel_image_libraries
            tarvel_codec_libraries)
    target_compile_definitions(${target}
        PUBLIC
            JUCE_PLUGINHOST_VST3=1
            JUCE_PLUGINHOST_LV2=1
            JUCE_USE_FLAC=1
            JUCE_USE_OGGVORBIS=1
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_STANDALONE_APPLICATION=1
            JUCE_DISPLAY_SPLASH_SCREEN=0)
    tarvel_export_juce_usage(${target})
endfunction()
