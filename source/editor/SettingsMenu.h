#pragma once

#include "GuiSettings.h"
#include "processor/ProductConfig.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The settings menu apart from the screen: the display sizes it offers, the size in force,
    the "Make Default" toggle and what a chosen item does to the settings file.

    The size in force becomes the default whenever "Make Default" is ticked: when the toggle
    is ticked, and with every size chosen while it stays ticked. A missing or damaged
    settings file reads as 100 % with the toggle off. */
class SettingsMenu
{
public:
    /** The display sizes of the editor window. */
    enum class GuiScalePreset
    {
        percent50,
        percent75,
        percent100,
        percent125,
        percent150,
        fullscreen
    };

    /** What the editor's size is multiplied by at this display size. */
    static float getSizeFactor (GuiScalePreset);

    // Result codes of the menu.
    static constexpr int firstDisplaySizeItemId = 920001;
    static constexpr int makeDefaultItemId = 920007;

    /** What a menu result did. */
    enum class Outcome
    {
        none,
        displaySizeChosen,
        makeDefaultToggled
    };

    /** Opens the settings file of this product and takes its default as the size in force. */
    void setProductConfig (const ProductConfig&);

    GuiScalePreset getCurrentGuiScalePreset() const noexcept { return currentGuiScalePreset; }
    void setCurrentGuiScalePreset (GuiScalePreset preset) noexcept { currentGuiScalePreset = preset; }

    /** The default display size from the settings file; 100 % without one. */
    GuiScalePreset readDefaultGuiScalePreset();

    /** The menu as things stand, drawn with look: the size in force and the toggle ticked. */
    juce::PopupMenu create (juce::LookAndFeel* look);

    /** Acts on a menu result. A dismissed menu (0) and unknown codes do nothing. */
    Outcome handleResult (int result);

private:
    GuiSettings settings;
    GuiScalePreset currentGuiScalePreset = GuiScalePreset::percent100;
};
