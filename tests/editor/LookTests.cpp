/*
 * Renders look-and-feel pieces and buttons into software images and checks them by single pixel
 * colours or by summed brightness over small regions. `paint` runs a drawing callback on a fresh
 * transparent image. `brightnessIn` adds up each pixel's brightness times its alpha, so undrawn
 * pixels count for nothing. The tests pin dialog button placement, fills across hover and press
 * states, popup menu metrics before and after `setMenuMetrics`, the check box and the sub-menu
 * chevron, and how icon buttons draw, dim and mirror.
 */
#include "editor/DialogLookAndFeel.h"
#include "editor/IconButton.h"
#include "editor/MenuBarLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    // The `true` argument clears the image, so anything the callback leaves undrawn stays fully
    // transparent. The software image type makes `getPixelAt` read the drawn pixels back directly.
    juce::Image paint (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        draw (g);
        return image;
    }

    // Returns a sum, not a mean, so thresholds grow with the area. For example, a 10 by 10 region
    // of opaque white gives 100, and a fully transparent region gives 0 whatever its colours.
    float brightnessIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        float sum = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += image.getPixelAt (x, y).getBrightness() * image.getPixelAt (x, y).getFloatAlpha();
        return sum;
    }
}

TEST (DialogLook, PlacesOneOrTwoLargeButtonsInTheLowerPart)
{
    // Two buttons are each 120 by 36 at y 144. The first ends at 74 + 120 = 194 and the second
    // starts at 206, a 12-pixel gap. The pair spans 74 to 326, leaving 74 on each side of the
    // 400-wide dialog, so it is centred.
    EXPECT_EQ (juce::Rectangle<int> (74, 144, 120, 36), DialogLookAndFeel::getButtonBounds (0, 2, 400, 200));
    EXPECT_EQ (juce::Rectangle<int> (206, 144, 120, 36), DialogLookAndFeel::getButtonBounds (1, 2, 400, 200));
    // A lone button is wider at 136, and 132 + 136 = 268 leaves 132 on the right, so it is centred
    // too.
    EXPECT_EQ (juce::Rectangle<int> (132, 144, 136, 36), DialogLookAndFeel::getButtonBounds (0, 1, 400, 200));
    EXPECT_TRUE (DialogLookAndFeel::getButtonBounds (2, 3, 400, 200).isEmpty()) << "a third button stays where it was";
}

TEST (ButtonLooks, TextButtonsLightUpWhenHoveredAndPressedAlike)
{
    struct Case { bool highlighted, pressed; juce::uint32 fill; };
    // The pressed state is only checked together with hover, so these cases pin that a press
    // changes the fill beyond hover alone.
    const Case cases[] { { false, false, 0xFF181E24 }, { true, false, 0xFF30363B }, { true, true, 0xFF3B4045 } };

    IconButton presetButton ("Preset");
    presetButton.setText ("Presets");
    presetButton.setSize (219, 44);

    juce::TextButton dialogButton ("Cancel");
    dialogButton.setSize (120, 36);
    dialogButton.setEnabled (false);
    DialogLookAndFeel dialogLook;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (static_cast<int> (c.highlighted)) + juce::String (static_cast<int> (c.pressed)));
        // The same colour table serves both the icon button and the dialog look, so the two must
        // agree on the fill for every state.
        const auto menuBarKey = paint (219, 44, [&] (juce::Graphics& g) { presetButton.paintButton (g, c.highlighted, c.pressed); });
        const auto dialogKey = paint (120, 36, [&] (juce::Graphics& g)
        {
            // Red is passed as the background colour, yet the sampled pixel must match the table,
            // so this argument must not decide the fill there.
            dialogLook.drawButtonBackground (g, dialogButton, juce::Colours::red, c.highlighted, c.pressed);
        });

        // Each button is sampled 10 pixels in from its left edge, on its vertical middle (22 of
        // 44, 18 of 36).
        EXPECT_EQ (juce::Colour (c.fill), menuBarKey.getPixelAt (10, 22));
        EXPECT_EQ (juce::Colour (c.fill), dialogKey.getPixelAt (10, 18)) << "a disabled dialog button is not dimmed";
    }
}

TEST (MenuLook, MetricsFollowTheMenuBarHeight)
{
    MenuBarLookAndFeel look;
    int width = 0, height = 0;

    // A standard height of -1 asks for the look's own height, which is 30 before any metrics are
    // set.
    look.getIdealPopupMenuItemSize ("Neutral", false, -1, width, height);
    EXPECT_EQ (30, height) << "before the menu bar has a size";

    look.setMenuMetrics (67.0f);
    // Both fonts scale with the bar height: 0.28 × 67 = 18.76 and 0.32 × 67 = 21.44.
    EXPECT_FLOAT_EQ (18.76f, look.getPopupMenuFont().getHeight());
    EXPECT_FLOAT_EQ (21.44f, look.getSectionHeaderFontHeight());

    // Given a standard height of 22, an item takes exactly that height.
    look.getIdealPopupMenuItemSize ("Neutral", false, 22, width, height);
    EXPECT_EQ (22, height);
    EXPECT_GT (width, 0);
    // The `true` flag marks a separator, which gets a height of 6 whatever standard height is
    // passed.
    look.getIdealPopupMenuItemSize ({}, true, 22, width, height);
    EXPECT_EQ (6, height);
}

TEST (MenuLook, MakeDefaultShowsACheckBoxThatTheTickBrightens)
{
    MenuBarLookAndFeel look;
    look.setMenuMetrics (67.0f);
    const juce::Rectangle<int> item (0, 0, 200, 22);
    const juce::Rectangle<int> box (16, 6, 10, 10);   // side 0.52 x 20, at the text area's left edge

    const auto draw = [&] (const juce::String& text, bool ticked)
    {
        return paint (200, 22, [&] (juce::Graphics& g)
        {
            // In JUCE's argument order this is: not a separator, active, not highlighted, ticked
            // as given, no sub-menu.
            look.drawPopupMenuItem (g, item, false, true, false, ticked, false, text, {}, nullptr, nullptr);
        });
    };

    // Only the box is measured, so the item text's ink does not count. The tick must more than
    // double what the empty outline already shows.
    const auto unticked = brightnessIn (draw ("Make Default", false), box);
    const auto ticked = brightnessIn (draw ("Make Default", true), box);
    EXPECT_GT (unticked, 0.5f) << "an empty box shows while off";
    EXPECT_GT (ticked, 2.0f * unticked);
}

TEST (MenuLook, SubMenuChevronSitsNearTheRightEdge)
{
    MenuBarLookAndFeel look;
    look.setMenuMetrics (67.0f);

    const auto image = paint (200, 22, [&] (juce::Graphics& g)
    {
        // This time the item has a sub-menu and is not ticked.
        look.drawPopupMenuItem (g, { 0, 0, 200, 22 }, false, true, false, false, true, "A", {}, nullptr, nullptr);
    });

    EXPECT_GT (brightnessIn (image, { 179, 6, 5, 10 }), 1.0f) << "the chevron lies 16.5 to 21 pixels left of the edge";
    // The last 15 columns must hold no drawn brightness at all.
    EXPECT_EQ (0.0f, brightnessIn (image, { 185, 0, 15, 22 }));
}

TEST (IconButtonLook, DisabledButtonsAreDrawnFaintAndEveryIconKindDrawsItself)
{
    using Kind = IconButton::IconKind;

    // Each kind must draw visible ink when enabled and dim to about a third when disabled.
    for (const auto kind : { Kind::gear, Kind::undoArrow, Kind::redoArrow })
    {
        IconButton button ("Icon");
        // With hover feedback off, the two snapshots differ only in the enabled flag.
        button.setHoverFeedback (false);
        button.setIconKind (kind);
        button.setSize (44, 44);

        const auto enabled = brightnessIn (button.createComponentSnapshot (button.getLocalBounds()), button.getLocalBounds());
        button.setEnabled (false);
        const auto disabled = brightnessIn (button.createComponentSnapshot (button.getLocalBounds()), button.getLocalBounds());

        EXPECT_GT (enabled, 20.0f) << static_cast<int> (kind);
        // The disabled-to-enabled brightness ratio must fall between 0.25 and 0.45.
        EXPECT_NEAR (0.35f, disabled / enabled, 0.1f) << static_cast<int> (kind);
    }

    IconButton blank ("Blank");
    blank.setHoverFeedback (false);
    blank.setSize (44, 44);
    // A button with no icon kind set draws nothing visible.
    EXPECT_EQ (0.0f, brightnessIn (blank.createComponentSnapshot (blank.getLocalBounds()), blank.getLocalBounds()));
}

TEST (IconButtonLook, UndoArrowMirrorsRedoArrow)
{
    const auto render = [] (IconButton::IconKind kind)
    {
        IconButton button ("Arrow");
        button.setIconKind (kind);
        button.setSize (44, 44);
        return button.createComponentSnapshot (button.getLocalBounds());
    };

    const auto undo = render (IconButton::IconKind::undoArrow);
    const auto redo = render (IconButton::IconKind::redoArrow);

    // The undo arrow's head points left, the redo arrow's right.
    EXPECT_GT (brightnessIn (undo, { 10, 10, 10, 12 }), brightnessIn (undo, { 24, 10, 10, 12 }));
    // Both arrows are compared over the same two 10 by 12 regions, x 10 to 19 and x 24 to 33, so
    // each arrow must be brighter on the side its head points to.
    EXPECT_GT (brightnessIn (redo, { 24, 10, 10, 12 }), brightnessIn (redo, { 10, 10, 10, 12 }));
}
