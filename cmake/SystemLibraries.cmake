# The image and audio codec libraries the framework's modules use. Debian's JUCE leaves its
# bundled copies out and uses the system's; the Windows build links static copies built from
# the same Debian sources (scripts/windows/build-deps.sh).

add_library(tarvel_image_libraries INTERFACE)
add_library(tarvel_codec_libraries INTERFACE)

if(WIN32)
    find_package(ZLIB REQUIRED)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    target_link_libraries(tarvel_image_libraries INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB)

    foreach(library FLAC vorbisenc vorbisfile vorbis ogg)
        find_library(TARVEL_${library}_LIBRARY ${library} REQUIRED)
        target_link_libraries(tarvel_codec_libraries INTERFACE "${TARVEL_${library}_LIBRARY}")
    endforeach()
    target_compile_definitions(tarvel_codec_libraries INTERFACE FLAC__NO_DLL)

    set_property(TARGET EXPAT::EXPAT APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS XML_STATIC)
else()
    target_link_libraries(tarvel_image_libraries INTERFACE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(tarvel_codec_libraries INTERFACE FLAC vorbisenc vorbisfile vorbis ogg)
endif()
