/*
 * Checks the panel's painted pixels by rendering it through the fixture and measuring small
 * rectangles of the image. The helpers reduce an area to one number: the highest value of a
 * per-pixel measure, or a count of strongly red pixels. Each test sets parameters on the
 * processor, renders again and compares those numbers with fixed limits, so every expectation
 * reads a fresh picture. The last panel test paints the whole panel twice over different
 * backgrounds, and a separate test draws the logo component on its own.
 */
#include "PanelFixture.h"

namespace id = ParameterIds;

namespace
{
    // Visits every pixel of the area row by row and keeps the largest value the measure returns;
    // an empty area leaves the result at the smallest int, which passes any EXPECT_LT and fails
    // any EXPECT_GT.
    template <typename Measure>
    int highestIn (const juce::Image& image, juce::Rectangle<int> area, Measure measure)
    {
        // Starting at the smallest int lets any measured pixel replace it, even one whose
        // blue-minus-green score is negative.
        int highest = std::numeric_limits<int>::min();
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                highest = juce::jmax (highest, measure (image.getPixelAt (x, y)));
        return highest;
    }

    /** The most any pixel in the area leans towards the purple accent: blue above green. */
    int accentIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Example: a pixel with blue 200 and green 90 scores 110, above accentThreshold, while a
        // grey with equal channels scores 0.
        return highestIn (image, area, [] (juce::Colour c) { return c.getBlue() - c.getGreen(); });
    }

    // Scores a pixel by its lowest channel, so only near-white pixels score high: pure red (255,
    // 0, 0) scores 0 and a light grey (200, 200, 210) scores 200.
    int brightestIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        return highestIn (image, area, [] (juce::Colour c) { return static_cast<int> (juce::jmin (c.getRed(), c.getGreen(), c.getBlue())); });
    }

    bool isRed (juce::Colour c)
    {
        // Example: (220, 100, 110) counts as red, while white fails on its green and a dark red
        // fails on its red.
        return c.getRed() > 200 && c.getGreen() < 110 && c.getBlue() < 120;
    }

    int countRedPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += isRed (image.getPixelAt (x, y)) ? 1 : 0;
        return count;
    }

    // Lit areas must beat this, while unlit ones must stay under 20, so a reading between the two
    // fails both kinds of check.
    constexpr int accentThreshold = 60;
}

TEST_F (PanelFixture, ASwitchLightsOnlyWhenItAndThePowerAreOn)
{
    // Trimming 6 from the left and keeping a width of 8 picks a strip near the switch's left edge,
    // and withSizeKeepingCentre then makes it 8 high about the switch's vertical centre.
    const auto monoBody = toggle ("MONO").getBounds().withTrimmedLeft (6).withWidth (8).withSizeKeepingCentre (8, 8);

    struct Case
    {
        bool power, mono, lit;
    };

    // The last case has mono on with power off, so the switch must stay dark even though its own
    // parameter is set.
    for (const auto& c : { Case { true, false, false }, Case { true, true, true }, Case { false, true, false } })
    {
        processor.setParameterValue (id::power, c.power ? 1.0f : 0.0f);
        processor.setParameterValue (id::mono, c.mono ? 1.0f : 0.0f);
        const auto image = render();

        if (c.lit)
            EXPECT_GT (accentIn (image, monoBody), accentThreshold) << "power " << c.power << ", mono " << c.mono;
        else
            EXPECT_LT (accentIn (image, monoBody), 20) << "power " << c.power << ", mono " << c.mono;
    }
}

TEST_F (PanelFixture, AnEngagedSectionIsOutlinedInTheAccentColour)
{
    const auto& layout = panel.getLayout();
    const auto sectionEdge = [] (juce::Rectangle<float> section) {
        // The strip runs from 2 pixels left of the edge to 2 right of it and from 10 above the
        // centre to 10 below, so it catches an outline whichever side of the edge the stroke
        // falls.
        return juce::Rectangle<int> (juce::roundToInt (section.getX()) - 2, juce::roundToInt (section.getCentreY()) - 10, 5, 20);
    };

    auto image = render();
    EXPECT_LT (accentIn (image, sectionEdge (layout.channelToolsSection)), 20);
    EXPECT_LT (accentIn (image, sectionEdge (layout.monoBassSection)), 20);

    processor.setParameterValue (id::sideMonitor, 1.0f);
    processor.setParameterValue (id::monoBassEnabled, 1.0f);
    image = render();
    EXPECT_GT (accentIn (image, sectionEdge (layout.channelToolsSection)), accentThreshold);
    EXPECT_GT (accentIn (image, sectionEdge (layout.monoBassSection)), accentThreshold);
    EXPECT_LT (accentIn (image, sectionEdge (layout.widthSection)), 20) << "never highlighted";

    // sideMonitor is still on here, so the outline disappearing shows that it depends on power as
    // well as on the section's switch.
    processor.setParameterValue (id::power, 0.0f);
    image = render();
    EXPECT_LT (accentIn (image, sectionEdge (layout.channelToolsSection)), 20);
}

TEST_F (PanelFixture, TheCutoffKnobDrawsNoValueArcWhileMonoBassIsOff)
{
    // A spot on the arc at nine o'clock, which every value above a quarter of the travel covers.
    const auto arcSpot = [] (const juce::Slider& knob) {
        const auto bounds = knob.getBounds().toFloat().reduced (4.0f);
        const auto v = juce::jmin (bounds.getWidth(), bounds.getHeight());
        // Example: for a 100-pixel square knob the reduced bounds are 92 wide, and the spot sits
        // 0.445 × 92 ≈ 41 pixels left of the centre.
        const auto spot = bounds.getCentre().translated (-0.445f * v, 0.0f).toInt();
        // A 3 × 3 area around the point allows a pixel of rounding in where the arc lands.
        return juce::Rectangle<int> (3, 3).withCentre (spot);
    };

    auto& cutoff = knob ("Mono Bass Cutoff");
    auto& width = knob ("Width");

    auto image = render();
    // At the defaults the width knob's arc is lit while the cutoff's is not, so the dark reading
    // comes from Mono Bass being off and not from the spot missing the arc.
    EXPECT_LT (accentIn (image, arcSpot (cutoff)), 20);
    EXPECT_GT (accentIn (image, arcSpot (width)), accentThreshold);

    processor.setParameterValue (id::monoBassEnabled, 1.0f);
    image = render();
    EXPECT_GT (accentIn (image, arcSpot (cutoff)), accentThreshold);

    processor.setParameterValue (id::power, 0.0f);
    image = render();
    EXPECT_LT (accentIn (image, arcSpot (cutoff)), 20);
    EXPECT_LT (accentIn (image, arcSpot (width)), 20);
}

TEST_F (PanelFixture, ReadoutsAndMetersGoBlankWithThePowerOff)
{
    // Levels of 0 dB with a correlation of -0.5 are expected to light both the meter's top
    // segments and its correlation bar in red.
    panel.showMeterReadings ({ 0.0f, 0.0f, -0.5f });
    const auto readoutArea = readout ("Width").getBounds().reduced (2);
    const auto meterArea = panel.getLayout().meteringSection.toNearestInt();

    auto image = render();
    // Powered readout text is near white, so its lowest channel goes above 180.
    EXPECT_GT (brightestIn (image, readoutArea), 180);
    EXPECT_GT (countRedPixels (image, meterArea), 100) << "top segments and the negative correlation bar";

    processor.setParameterValue (id::power, 0.0f);
    // The timer tick runs before rendering, so whatever the panel updates on its tick is in place
    // for the power-off picture.
    panel.timerCallback();
    image = render();
    EXPECT_LT (brightestIn (image, readoutArea), 60);
    EXPECT_EQ (0, countRedPixels (image, meterArea));
}

// The plate and the section panels leave out what the opaque knobs, switches, brand box and
// meter grounds paint over. Painted over two different backgrounds, the panel must come out
// the same: a left-out area that reached past its opaque cover would let the background show.
TEST_F (PanelFixture, AFullPaintCoversEveryPixelWhateverWasThereBefore)
{
    struct Case
    {
        int width, height;
        float displayScale;
        bool power, switchesOn;
    };

    // Sizes include the nominal panel, half size and an oversized panel, and display scales both
    // below and above 1, where covered edges land between pixels.
    for (const auto& c : { Case { 914, 682, 1.0f, true, true }, Case { 914, 682, 1.0f, false, false },
                           Case { 457, 341, 1.0f, true, false }, Case { 400, 300, 1.0f, true, true },
                           Case { 1234, 921, 1.0f, true, false }, Case { 914, 682, 1.25f, true, true },
                           Case { 914, 682, 0.5f, true, false }, Case { 1371, 1023, 1.5f, false, true } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " at " + juce::String (c.displayScale));
        processor.setParameterValue (id::power, c.power ? 1.0f : 0.0f);
        // The three switches are set together, so each case paints all of them on or all of them
        // off.
        for (const auto* parameter : { id::monoBassEnabled, id::mono, id::invertL })
            processor.setParameterValue (parameter, c.switchesOn ? 1.0f : 0.0f);
        panel.setSize (c.width, c.height);
        panel.showMeterReadings ({ -3.0f, -20.0f, 0.4f });

        const auto paintOver = [&] (juce::Colour background) {
            // The image is the scaled bounds rounded outward: 914 × 682 at 1.25 gives 1142.5 ×
            // 852.5, which becomes 1143 × 853.
            const auto bounds = (panel.getLocalBounds().toFloat() * c.displayScale).getSmallestIntegerContainer();
            // An RGB image cleared to the background keeps black in one picture and white in the
            // other wherever the panel paints nothing.
            juce::Image image (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false);
            image.clear (image.getBounds(), background);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (c.displayScale));
            // Passing true ignores the component's alpha level, so the panel paints at full
            // opacity.
            panel.paintEntireComponent (g, true);
            return image;
        };

        const auto overBlack = paintOver (juce::Colours::black);
        const auto overWhite = paintOver (juce::Colours::white);

        int differing = 0;
        for (int y = 0; y < overBlack.getHeight(); ++y)
            for (int x = 0; x < overBlack.getWidth(); ++x)
                differing += overBlack.getPixelAt (x, y) != overWhite.getPixelAt (x, y) ? 1 : 0;

        // Any differing pixel is one the panel did not fully paint over.
        EXPECT_EQ (0, differing);
    }
}

TEST (BrandLogoSimple, ItsDrawingParses)
{
    BrandLogoSimple logo;
    EXPECT_TRUE (logo.hasDrawing());

    logo.setSize (48, 48);
    // Passing true clips the snapshot to the bounds, and a scale of 1 keeps image pixels equal to
    // component pixels.
    const auto image = logo.createComponentSnapshot (logo.getLocalBounds(), true, 1.0f);
    EXPECT_GT (image.getPixelAt (10, 14).getAlpha(), 200) << "the disc";
    // Near-zero alpha at the corner shows that the logo leaves the area around its disc clear.
    EXPECT_LT (image.getPixelAt (1, 1).getAlpha(), 10) << "outside the disc";
}
