/*
 * Checks the panel's layout against rectangles worked out by hand at two sizes: six section
 * rectangles in floating point, read from getLayout, and the integer bounds of every control, each
 * found by its name or text. It also checks that the scale follows the width down to 0.48 and that
 * readout fonts grow and shrink with it.
 */
#include "PanelFixture.h"

namespace
{
    using IntRect = juce::Rectangle<int>;

    // Aggregate initialisation fills these fields in declaration order, so every entry below must
    // list its rectangles in exactly this order.
    struct ExpectedLayout
    {
        int width, height;
        float scale;
        juce::Rectangle<float> widthSection, monoBassSection, balanceSection, channelToolsSection, meteringSection, outputSection;
        IntRect brandLogo, powerButton, widthKnob, widthValueLabel, cutoffKnob, cutoffValueLabel, monoBassButton,
            balanceKnob, balanceValueLabel, monoButton, sideSoloButton, swapButton, invertLeftButton, invertRightButton,
            outputKnob, outputValueLabel;
    };

    // Worked out by hand from the layout rules for the design width, and for a panel so
    // narrow that the scale stays at its minimum and the lowest switch row is squeezed.
    const ExpectedLayout expectedLayouts[] = {
        { 900, 660, 1.0f,
          { 26.0f, 118.0f, 236.55f, 291.2f }, { 271.55f, 118.0f, 356.9f, 291.2f }, { 637.45f, 118.0f, 236.55f, 291.2f },
          { 26.0f, 418.2f, 269.75f, 219.8f }, { 304.75f, 418.2f, 381.8f, 219.8f }, { 695.55f, 418.2f, 178.45f, 219.8f },
          { 45, 42, 48, 48 }, { 796, 28, 70, 70 }, { 67, 172, 155, 155 }, { 77, 338, 135, 27 }, { 311, 183, 147, 147 },
          { 321, 342, 126, 28 }, { 500, 267, 111, 41 }, { 678, 172, 155, 155 }, { 688, 338, 135, 27 },
          { 38, 483, 119, 43 }, { 165, 483, 119, 43 }, { 38, 549, 77, 43 }, { 122, 549, 77, 43 }, { 206, 549, 77, 43 },
          { 740, 472, 90, 90 }, { 724, 573, 122, 27 } },
        { 300, 240, 0.48f,
          { 12.48f, 56.64f, 75.924f, 96.768f }, { 92.724f, 56.64f, 114.552f, 96.768f }, { 211.596f, 56.64f, 75.924f, 96.768f },
          { 12.48f, 157.728f, 86.58f, 71.712f }, { 103.38f, 157.728f, 122.544f, 71.712f }, { 230.244f, 157.728f, 57.276f, 71.712f },
          { 22, 20, 23, 23 }, { 250, 13, 34, 34 }, { 34, 82, 33, 33 }, { 28, 119, 45, 13 }, { 115, 86, 30, 30 },
          { 106, 121, 47, 13 }, { 168, 106, 32, 20 }, { 233, 82, 33, 33 }, { 227, 119, 45, 13 },
          { 18, 189, 36, 21 }, { 58, 189, 36, 21 }, { 18, 221, 23, 5 }, { 44, 221, 23, 5 }, { 71, 221, 23, 5 },
          { 253, 183, 11, 11 }, { 237, 198, 43, 13 } },
    };

    void expectNear (juce::Rectangle<float> expected, juce::Rectangle<float> actual, const char* what)
    {
        // Each edge may differ by a hundredth of a pixel; the control bounds below are whole
        // pixels and compared exactly.
        constexpr float tolerance = 0.01f;
        EXPECT_NEAR (expected.getX(), actual.getX(), tolerance) << what;
        EXPECT_NEAR (expected.getY(), actual.getY(), tolerance) << what;
        EXPECT_NEAR (expected.getWidth(), actual.getWidth(), tolerance) << what;
        EXPECT_NEAR (expected.getHeight(), actual.getHeight(), tolerance) << what;
    }
}

TEST (PanelLayout, ScaleFollowsTheWidthDownToItsMinimum)
{
    // Scale is width / 900: 1350 gives 1.5, and 432 gives 0.48, where the floor starts; narrower
    // widths, zero included, stay at 0.48.
    EXPECT_FLOAT_EQ (1.0f, PanelLayout::scaleForWidth (900));
    EXPECT_FLOAT_EQ (1.5f, PanelLayout::scaleForWidth (1350));
    EXPECT_FLOAT_EQ (0.48f, PanelLayout::scaleForWidth (432));
    EXPECT_FLOAT_EQ (0.48f, PanelLayout::scaleForWidth (200));
    EXPECT_FLOAT_EQ (0.48f, PanelLayout::scaleForWidth (0));
}

TEST_F (PanelFixture, SectionsAndControlsSitWhereTheLayoutPutsThem)
{
    for (const auto& expected : expectedLayouts)
    {
        SCOPED_TRACE (juce::String (expected.width) + " x " + juce::String (expected.height));
        // The first entry matches the fixture's own size, so its layout is the one made when the
        // fixture was built.
        panel.setSize (expected.width, expected.height);
        const auto& layout = panel.getLayout();

        EXPECT_FLOAT_EQ (expected.scale, panel.getScale());
        expectNear (expected.widthSection, layout.widthSection, "widthSection");
        expectNear (expected.monoBassSection, layout.monoBassSection, "monoBassSection");
        expectNear (expected.balanceSection, layout.balanceSection, "balanceSection");
        expectNear (expected.channelToolsSection, layout.channelToolsSection, "channelToolsSection");
        expectNear (expected.meteringSection, layout.meteringSection, "meteringSection");
        expectNear (expected.outputSection, layout.outputSection, "outputSection");

        // toggle, knob and readout throw if nothing matches, which ends the test with an exception
        // instead of a failed comparison.
        const std::tuple<const char*, IntRect, juce::Component*> children[] = {
            { "powerButton", expected.powerButton, &toggle ("") },
            { "widthKnob", expected.widthKnob, &knob ("Width") },
            { "widthValueLabel", expected.widthValueLabel, &readout ("Width") },
            { "cutoffKnob", expected.cutoffKnob, &knob ("Mono Bass Cutoff") },
            { "cutoffValueLabel", expected.cutoffValueLabel, &readout ("Mono Bass Cutoff") },
            { "monoBassButton", expected.monoBassButton, &toggle ("MONO BELOW") },
            { "balanceKnob", expected.balanceKnob, &knob ("Balance") },
            { "balanceValueLabel", expected.balanceValueLabel, &readout ("Balance") },
            { "monoButton", expected.monoButton, &toggle ("MONO") },
            { "sideSoloButton", expected.sideSoloButton, &toggle ("SIDE SOLO") },
            { "swapButton", expected.swapButton, &toggle ("SWAP L/R") },
            { "invertLeftButton", expected.invertLeftButton, &toggle ("INVERT L") },
            { "invertRightButton", expected.invertRightButton, &toggle ("INVERT R") },
            { "outputKnob", expected.outputKnob, &knob ("Output") },
            { "outputValueLabel", expected.outputValueLabel, &readout ("Output") },
        };

        for (const auto& [name, bounds, component] : children)
            EXPECT_EQ (bounds, component->getBounds()) << name;

        // A generic lambda that accepts any candidate, so the first BrandLogoSimple among the
        // children is checked.
        EXPECT_EQ (expected.brandLogo, child<BrandLogoSimple> ([] (auto&) { return true; }).getBounds());
    }
}

TEST_F (PanelFixture, ReadoutFontsScaleWithThePanel)
{
    // Readout font heights at scale 1.
    const std::pair<const char*, float> heights[] = { { "Width", 15.5f }, { "Mono Bass Cutoff", 13.2f },
                                                      { "Balance", 13.6f }, { "Output", 12.2f } };

    // 1350 scales by 1.5, so the Width readout reaches 23.25, while 300 sits at the 0.48 floor,
    // giving 7.44. The height of 600 leaves the scale unchanged, since it follows the width alone.
    for (const auto width : { 900, 1350, 300 })
    {
        panel.setSize (width, 600);
        for (const auto& [name, height] : heights)
        {
            EXPECT_FLOAT_EQ (height * PanelLayout::scaleForWidth (width), readout (name).getFont().getHeight()) << name;
            EXPECT_TRUE (readout (name).getFont().isBold()) << name;
        }
    }
}
