# The framework draws every text in its default sans-serif: on Linux the first installed of a
# list of typefaces (Verdana, Bitstream Vera Sans, Luxi Sans, Liberation Sans, DejaVu Sans), with
# no fallback for a character it lacks. So that the tests, the screenshots and the benchmarks do
# not depend on the machine's fonts, each runs with a font set: a folder of links to chosen
# fonts, which the framework scans (JUCE_FONT_PATH) in place of the folders the machine's font
# configuration lists. The framework reads no other fontconfig setting (FONTCONFIG_FILE has no
# effect on it). Each set's folder is named after the typeface the framework picks from it.
# scripts/install-deps.sh installs the fonts.
set(TARVEL_FONT_SETS "${CMAKE_BINARY_DIR}/fonts")

function(tarvel_font_set typeface)
    set(folder "${TARVEL_FONT_SETS}/${typeface}")
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}")
    foreach(font IN LISTS ARGN)
        get_filename_component(name "${font}" NAME)
        file(CREATE_LINK "${font}" "${folder}/${name}" SYMBOLIC)
    endforeach()
endfunction()

set(system_fonts /usr/share/fonts/truetype)
tarvel_font_set("DejaVu Sans" ${system_fonts}/dejavu)
# Liberation Sans comes before DejaVu Sans in the framework's list, so desktops with both get it.
tarvel_font_set("Liberation Sans" ${system_fonts}/dejavu ${system_fonts}/liberation)
tarvel_font_set("Noto Sans" ${system_fonts}/noto/NotoSans-Regular.ttf ${system_fonts}/noto/NotoSans-Bold.ttf
                            ${system_fonts}/noto/NotoSans-Italic.ttf ${system_fonts}/noto/NotoSans-BoldItalic.ttf)
