/*
 * Builds the display-size menu from one table of five sizes, each with its preset, scale factor,
 * menu text and stored text, and turns a chosen item back into a preset. Item ids are
 * firstDisplaySizeItemId plus the table index, which handleResult subtracts again. While the
 * make-default toggle is on, each chosen size is written to the settings file, and turning the
 * toggle on writes the current size at once.
 */
#include "SettingsMenu.h"

#include "MenuBarLookAndFeel.h"

#include <array>

namespace
{
    struct DisplaySize
    {
        SettingsMenu::GuiScalePreset preset;
        float factor;
        const char* menuText;
        const char* settingString;
    };

    constexpr std::array<DisplaySize, 5> displaySizes { {
        { SettingsMenu::GuiScalePreset::percent50, 0.5f, "50%", "50" },
        { SettingsMenu::GuiScalePreset::percent75, 0.75f, "75%", "75" },
        { SettingsMenu::GuiScalePreset::percent100, 1.0f, "100%", "100" },
        { SettingsMenu::GuiScalePreset::percent125, 1.25f, "125%", "125" },
        { SettingsMenu::GuiScalePreset::percent150, 1.5f, "150%", "150" },
    } };

    /** The text the settings file stores for a display size. */
    juce::String toSettingString (SettingsMenu::GuiScalePreset preset)
    {
        if (preset == SettingsMenu::GuiScalePreset::fullscreen)
            return "fullscreen";

        for (const auto& size : displaySizes)
            if (size.preset == preset)
                return size.settingString;

        // Reached only for a preset that is neither fullscreen nor in the table; such a preset is
        // stored as 100.
        return "100";
    }
}

float SettingsMenu::getSizeFactor (GuiScalePreset preset)
{
    for (const auto& size : displaySizes)
        if (size.preset == preset)
            return size.factor;

    // Presets outside the table, fullscreen among them, scale by 1.
    return 1.0f;
}

void SettingsMenu::setProductConfig (const ProductConfig& config)
{
    settings.initialise (config);
    // Setting the product config also resets the current size to the stored default.
    currentGuiScalePreset = readDefaultGuiScalePreset();
}

SettingsMenu::GuiScalePreset SettingsMenu::readDefaultGuiScalePreset()
{
    const auto stored = settings.getDefaultScaleString ("100");

    // Only the table's strings match, so a stored "fullscreen" or any unknown text reads back as
    // 100 %.
    for (const auto& size : displaySizes)
        if (stored == size.settingString)
            return size.preset;

    return GuiScalePreset::percent100;
}

juce::PopupMenu SettingsMenu::create (juce::LookAndFeel* look)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (look);
    menu.addSectionHeader ("Display Size");

    for (size_t i = 0; i < displaySizes.size(); ++i)
        menu.addItem (firstDisplaySizeItemId + static_cast<int> (i), displaySizes[i].menuText, true,
                      displaySizes[i].preset == currentGuiScalePreset);

    menu.addSeparator();
    menu.addItem (makeDefaultItemId, MenuBarLookAndFeel::checkBoxItemText, true, settings.isAutoSaveEnabled());
    return menu;
}

SettingsMenu::Outcome SettingsMenu::handleResult (int result)
{
    const auto sizeIndex = result - firstDisplaySizeItemId;

    // Negative or too-large indexes fall through to the make-default check.
    if (juce::isPositiveAndBelow (sizeIndex, static_cast<int> (displaySizes.size())))
    {
        currentGuiScalePreset = displaySizes[static_cast<size_t> (sizeIndex)].preset;

        if (settings.isAutoSaveEnabled())
            settings.setDefaultScaleString (toSettingString (currentGuiScalePreset));

        return Outcome::displaySizeChosen;
    }

    if (result == makeDefaultItemId)
    {
        const auto enable = ! settings.isAutoSaveEnabled();
        settings.setAutoSaveEnabled (enable);

        // Turning the toggle off leaves the stored size as it was.
        if (enable)
            settings.setDefaultScaleString (toSettingString (currentGuiScalePreset));

        return Outcome::makeDefaultToggled;
    }

    return Outcome::none;
}
