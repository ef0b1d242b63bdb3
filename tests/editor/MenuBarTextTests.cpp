// The preset button's and the menus' text in whichever typeface the framework picked: CTest
// runs these suites once for each font set.

#include "DrawnText.h"
#include "MenuBarFixture.h"

namespace id = ParameterIds;

namespace
{
    /** The columns of a run of ink, and the rows it covers. */
    struct Ink
    {
        int left = 0, right = 0, top = 0, bottom = 0;

        int height() const { return bottom - top + 1; }
    };

    bool isInk (juce::Colour c) { return c.getBrightness() > 0.45f; }

    /** The runs of ink from left to right, each ending where a column without ink follows. */
    std::vector<Ink> inkRuns (const juce::Image& image)
    {
        std::vector<Ink> runs;
        bool inRun = false;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            int top = -1, bottom = -1;
            for (int y = 0; y < image.getHeight(); ++y)
                if (isInk (image.getPixelAt (x, y)))
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                }

            if (top < 0)
            {
                inRun = false;
                continue;
            }

            if (! inRun)
                runs.push_back ({ x, x, top, bottom });

            auto& run = runs.back();
            run.right = x;
            run.top = juce::jmin (run.top, top);
            run.bottom = juce::jmax (run.bottom, bottom);
            inRun = true;
        }

        return runs;
    }

    juce::Colour brightestIn (const juce::Image& image, const Ink& ink)
    {
        juce::Colour brightest;
        for (int y = ink.top; y <= ink.bottom; ++y)
            for (int x = ink.left; x <= ink.right; ++x)
                if (image.getPixelAt (x, y).getBrightness() > brightest.getBrightness())
                    brightest = image.getPixelAt (x, y);
        return brightest;
    }

    int inkWidthInRow (const juce::Image& image, const Ink& ink, int y)
    {
        int width = 0;
        for (int x = ink.left; x <= ink.right; ++x)
            width += isInk (image.getPixelAt (x, y)) ? 1 : 0;
        return width;
    }
}

class TextOnTheMenuBar : public MenuBarFixture
{
};

// The button ends its text with a small downward triangle, which few typefaces have as a
// character: it is drawn as a shape, in the text's colour, sized to the capitals beside it,
// and it shows whole however long the name is.
TEST_F (TextOnTheMenuBar, ThePresetButtonEndsWithATriangleInEveryTypeface)
{
    const juce::String longName ("Drum Bus Room Mics Parallel Crush Wide");
    ASSERT_TRUE (processor.saveUserPreset (longName));

    struct Case
    {
        int width, height;
        juce::String preset;
    };

    const Case cases[] { { 914, 67, "Neutral" }, { 914, 67, "Mono Bass 180" }, { 457, 34, "Mono Bass 180" }, { 1371, 100, "Wide 125" }, { 914, 67, longName } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preset + " at " + juce::String (c.width));
        if (processor.getFactoryPresetNames().contains (c.preset))
            processor.loadFactoryPreset (c.preset);
        else
            ASSERT_TRUE (processor.loadUserPreset (c.preset));
        processor.setParameterValue (id::width, 130.0f);   // modified: the name ends with " *"
        menuBar.timerCallback();
        menuBar.setSize (c.width, c.height);

        auto& presetButton = button ("Preset");
        ASSERT_TRUE (presetButton.getText().endsWith (juce::String::charToString (0x25BE)));
        const auto image = presetButton.createComponentSnapshot (presetButton.getLocalBounds());
        const auto runs = inkRuns (image);
        ASSERT_GE (runs.size(), 3u) << "a name and a triangle";

        // The name's first letter is a capital: its ink spans the capitals' height down to the baseline.
        const auto& capital = runs.front();
        const auto& triangle = runs.back();
        const auto& beforeTriangle = runs[runs.size() - 2];

        EXPECT_GE (capital.left, 6) << "the name starts inside the button, a long one too";
        EXPECT_LE (triangle.right, image.getWidth() - 6) << "the triangle shows whole";
        EXPECT_GT (triangle.left - beforeTriangle.right, capital.height() / 4) << "spaced from the name";
        EXPECT_NEAR (0.68, triangle.height() / static_cast<double> (capital.height()), 0.12);
        EXPECT_NEAR (capital.bottom, triangle.bottom, 1.5) << "its tip sits on the baseline";
        EXPECT_NEAR (triangle.height(), triangle.right - triangle.left + 1, 2.5) << "as wide as it is high";

        // Downward: widest in its upper half, narrowest at the tip.
        int widestRow = triangle.top;
        for (int y = triangle.top; y <= triangle.bottom; ++y)
            if (inkWidthInRow (image, triangle, y) > inkWidthInRow (image, triangle, widestRow))
                widestRow = y;
        EXPECT_LE (widestRow - triangle.top, triangle.height() / 2);
        EXPECT_GT (inkWidthInRow (image, triangle, widestRow), inkWidthInRow (image, triangle, triangle.bottom));

        // In the text's colour, which the solid parts of both show.
        EXPECT_EQ (brightestIn (image, capital).toDisplayString (false), brightestIn (image, triangle).toDisplayString (false));
    }
}

// A menu is as wide as its widest item asks to be: every item and section header drawn at the
// width it asks for shows its text whole, ticked (bold) or not, beside a sub-menu's arrow or
// after the check box.
TEST (TextInMenus, EveryItemAsWideAsItAsksShowsItsTextWhole)
{
    MenuBarLookAndFeel look;

    for (const auto barHeight : { 34.0f, 67.0f, 100.0f })
    {
        look.setMenuMetrics (barHeight);

        for (const juce::String text : { "Drum Bus Room Mics Parallel Crush Wide", "Mono Bass 180", "Make Default", "WWWWWWWW" })
        {
            SCOPED_TRACE (text + " in a bar " + juce::String (barHeight) + " high");
            int width = 0, height = 0;
            look.getIdealPopupMenuItemSize (text, false, look.getPopupItemHeight(), width, height);

            juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
            DrawnText drawn (image);
            juce::Graphics g (drawn);
            look.drawPopupMenuItem (g, { width, height }, false, true, false, true, true, text, {}, nullptr, nullptr);
            EXPECT_EQ (juce::String(), drawn.cutTexts().joinIntoString ("; "));
            EXPECT_EQ (text.removeCharacters (" "), drawn.characters());

            // A section header asks without a standard height, and the menu adds a quarter.
            look.getIdealPopupMenuItemSize (text, false, -1, width, height);
            width += width / 4;
            juce::Image headerImage (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
            DrawnText header (headerImage);
            juce::Graphics headerGraphics (header);
            look.drawPopupMenuSectionHeader (headerGraphics, { width, height }, text);
            EXPECT_EQ (juce::String(), header.cutTexts().joinIntoString ("; ")) << "header";
        }
    }
}
