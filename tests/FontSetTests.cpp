#include "panel/PanelGraphics.h"

#include <gtest/gtest.h>

#include <cstdlib>

// CTest gives each run of the tests a font set: the folder the framework reads its fonts from,
// named after the typeface the framework is to pick from it.
TEST (FontSet, TheFrameworkPicksTheTypefaceThisRunIsFor)
{
    const auto* fontFolder = std::getenv ("JUCE_FONT_PATH");
    if (fontFolder == nullptr)
        GTEST_SKIP() << "run through CTest, which gives each run its font set";

    const auto expected = juce::File (fontFolder).getFileName();

    for (const auto bold : { false, true })
    {
        const auto typeface = PanelGraphics::font (14.0f, bold).getTypefacePtr();
        EXPECT_EQ (expected, typeface->getName()) << "bold " << bold << ": are the fonts installed (scripts/install-deps.sh)?";
        EXPECT_EQ (bold, typeface->getStyle().containsIgnoreCase ("Bold")) << typeface->getStyle();
    }
}
