// Text on the panel and the menu bar, in whichever typeface the framework picked: CTest runs
// these suites once for each font set.

#include "DrawnText.h"
#include "PanelFixture.h"
#include "ScopedTemporaryHome.h"
#include "editor/TarvelAudioProcessorEditor.h"

namespace id = ParameterIds;

class TextOnThePanel : public PanelFixture
{
};

TEST_F (TextOnThePanel, TheTaglineRulesStopShortOfTheText)
{
    // The rules are the accent colour, in which red outweighs green, down to the faintest
    // edge of an end pixel; the plate and the grey text lean the other way.
    const auto isRule = [] (juce::Colour c) { return c.getRed() > c.getGreen(); };
    const auto isStrongRule = [] (juce::Colour c) { return c.getBlue() - c.getGreen() > 60; };

    for (const auto width : { 914, 457 })
    {
        SCOPED_TRACE (width);
        panel.setSize (width, width * 682 / 914);
        const auto image = render();
        const auto header = panel.getLayout().headerArea.toNearestInt();
        const auto centreX = header.getCentreX();

        // The rules lie on the header's one row with purple in it, left and right of the text.
        int ruleY = -1;
        for (int y = header.getY(); y < header.getBottom() && ruleY < 0; ++y)
            for (int x = centreX - 100; x < centreX + 100 && ruleY < 0; ++x)
                if (isStrongRule (image.getPixelAt (x, y)))
                    ruleY = y;

        ASSERT_GE (ruleY, 0) << "no rule found";

        int leftRuleStart = -1, leftRuleEnd = -1, rightRuleStart = -1;
        for (int x = centreX - 100; x < centreX + 100; ++x)
            if (isRule (image.getPixelAt (x, ruleY)))
            {
                if (leftRuleStart < 0)
                    leftRuleStart = x;
                if (x < centreX)
                    leftRuleEnd = x;
                else if (rightRuleStart < 0)
                    rightRuleStart = x;
            }

        ASSERT_GT (rightRuleStart, leftRuleEnd);
        EXPECT_GE (leftRuleEnd - leftRuleStart, 3) << "a rule should still show";

        // The text: the grey letters on the rules' row and a few rows either side of it.
        int textLeft = image.getWidth(), textRight = -1;
        for (int y = ruleY - 4; y <= ruleY + 4; ++y)
            for (int x = leftRuleEnd + 1; x < rightRuleStart; ++x)
                if (const auto c = image.getPixelAt (x, y); c.getBrightness() > 0.35f && ! isRule (c))
                {
                    textLeft = juce::jmin (textLeft, x);
                    textRight = juce::jmax (textRight, x);
                }

        ASSERT_GT (textRight, textLeft) << "no tagline found";
        EXPECT_GE (textLeft - leftRuleEnd, 3) << "the left rule runs into the text";
        EXPECT_GE (rightRuleStart - textRight, 3) << "the right rule runs into the text";
    }
}

/** The whole editor, the menu bar over the panel, as a host shows it. */
class TextInTheEditor : public ::testing::Test
{
protected:
    ScopedTemporaryHome home;
    TarvelAudioProcessor processor;
    std::unique_ptr<TarvelAudioProcessorEditor> editor { dynamic_cast<TarvelAudioProcessorEditor*> (processor.createEditorIfNeeded()) };

    /** Paints the editor and every tooltip its controls carry. */
    void paintEverything (DrawnText& drawn)
    {
        drawn.paint (*editor);

        juce::Graphics g (drawn);
        for (auto* component : editor->getPanel().getChildren())
            if (auto* client = dynamic_cast<juce::TooltipClient*> (component); client != nullptr && client->getTooltip().isNotEmpty())
                editor->getLookAndFeel().drawTooltip (g, client->getTooltip(), 300, 30);
    }
};

TEST_F (TextInTheEditor, EveryTextIsDrawnWholeInGlyphsOfTheTypeface)
{
    struct Case
    {
        const char* name;
        int width, height;
        std::vector<std::pair<const char*, float>> values;
        MeterReadings meters;
        std::vector<const char*> shown;
        bool smallest = false;
    };

    // Every kind of readout at its widest, the status line's longer text, the modified mark.
    const std::vector<std::pair<const char*, float>> widest { { id::monoBassEnabled, 1.0f }, { id::monoBassFreq, 400.0f }, { id::width, 188.88f }, { id::balance, -100.0f }, { id::output, -18.0f }, { id::mono, 1.0f } };
    const std::vector<const char*> widestShown { "188.88%", "400Hz", "L100", "-18.0dB", "LOWENDCENTERINGON", "MonoBass180*", "-0.35" };
    const Case cases[] {
        { "defaults", 914, 749, {}, { -12.0f, -9.5f, 0.62f }, { "MonoBass180", "-12.0dB", "+0.62" } },
        { "power off", 914, 749, { { id::power, 0.0f } }, { -100.0f, -100.0f, 0.0f }, { "LOWENDCENTERING" } },
        { "widest texts", 914, 749, widest, { -13.8f, -10.4f, -0.35f }, widestShown },
        { "other texts", 914, 749, { { id::width, 5.5f }, { id::balance, 100.0f }, { id::output, 12.0f } }, { -3.0f, -4.5f, 1.0f }, { "5.5%", "R100", "+12.0dB", "+1.00" } },
        { "widest texts at 150 %", 1371, 1124, widest, { -13.8f, -10.4f, -0.35f }, widestShown },
        { "widest texts at 50 %", 457, 375, widest, { -13.8f, -10.4f, -0.35f }, widestShown, true },
    };

    processor.loadFactoryPreset ("Mono Bass 180");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (const auto& [parameter, value] : c.values)
            processor.setParameterValue (parameter, value);
        editor->getMenuBar().timerCallback();
        editor->setSize (c.width, c.height);
        editor->getPanel().showMeterReadings (c.meters);

        juce::Image image (juce::Image::ARGB, c.width, c.height, true, juce::SoftwareImageType());
        DrawnText drawn (image);
        paintEverything (drawn);

        EXPECT_EQ (juce::String(), drawn.charactersWithoutGlyphs().joinIntoString ("; "));
        EXPECT_EQ (juce::String(), drawn.cutTexts().joinIntoString ("; "));
        if (! c.smallest)
        {
            EXPECT_EQ (juce::String(), drawn.squeezedTexts().joinIntoString ("; ")) << "only the smallest size squeezes text";
        }

        auto shown = c.shown;
        shown.insert (shown.end(), { "STEREOFIELDUTILITY", "KORVANEAUDIO", "CHANNELTOOLS", "ROUTING&POLARITY", "Double-click" });
        for (const auto* text : shown)
            EXPECT_TRUE (drawn.characters().contains (text)) << text << " is not drawn";

        processor.setParameterValue (id::power, 1.0f);   // for the next case
    }
}
