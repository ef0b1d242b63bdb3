/*
 * Builds the editor's top strip. The constructor wires five IconButtons to undo, redo, the preset
 * menu, the save dialog and the settings menu, and a timer re-reads the preset label and undo
 * state every refreshIntervalMs. Every popup goes through showMenu, which sizes the menu look from
 * the bar's height and sets menuOpen until the asynchronous result arrives.
 * closeOpenMenusAndDialogs runs from the destructor and dismisses any open menu and any dialog
 * still tracked in openDialogs.
 */
#include "MenuBar.h"

#include "panel/Palette.h"

#include <cmath>

namespace
{
    // A cog wheel on a 24 x 24 view box; the hole is cut out by the even-odd rule.
    constexpr const char* settingsIconSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path fill="#D1D1D1" fill-rule="evenodd" d="M19.58 8.88 L22.39 9.89 L22.39 14.11 L19.58 15.12 L19.57 15.16 L20.84 17.86 L17.86 20.84 L15.16 19.57 L15.12 19.58 L14.11 22.39 L9.89 22.39 L8.88 19.58 L8.84 19.57 L6.14 20.84 L3.16 17.86 L4.43 15.16 L4.42 15.12 L1.61 14.11 L1.61 9.89 L4.42 8.88 L4.43 8.84 L3.16 6.14 L6.14 3.16 L8.84 4.43 L8.88 4.42 L9.89 1.61 L14.11 1.61 L15.12 4.42 L15.16 4.43 L17.86 3.16 L20.84 6.14 L19.57 8.84 Z M15.60 12.00 A3.6 3.6 0 1 0 8.40 12.00 A3.6 3.6 0 1 0 15.60 12.00 Z"/>
</svg>)svg";

    // Rounds halves away from zero, so 8.5 becomes 9 where a plain cast would give 8.
    int roundHalfAway (float value) { return static_cast<int> (std::round (value)); }
}

MenuBar::MenuBar()
{
    setUpButtons();
    startTimer (refreshIntervalMs);
}

MenuBar::~MenuBar()
{
    stopTimer();
    closeOpenMenusAndDialogs();
}

void MenuBar::setUpButtons()
{
    undoButton.setHoverFeedback (false);
    undoButton.setIconKind (IconButton::IconKind::undoArrow);
    redoButton.setHoverFeedback (false);
    redoButton.setIconKind (IconButton::IconKind::redoArrow);
    presetButton.setText ("Presets  " + juce::String::charToString (0x25BE));
    saveButton.setText ("Save");

    // If the SVG text fails to parse, the button falls back to IconButton's built-in gear.
    if (const auto svg = juce::parseXML (settingsIconSvg))
        settingsButton.setIcon (juce::Drawable::createFromSVG (*svg));
    else
        settingsButton.setIconKind (IconButton::IconKind::gear);

    for (auto* button : { &undoButton, &redoButton, &presetButton, &saveButton, &settingsButton })
        addAndMakeVisible (button);

    // It is added as a child like the others but stays hidden until showSettingsButton is called
    // or a display-size callback is set.
    settingsButton.setVisible (false);

    // Undo and redo do nothing while no processor is attached.
    undoButton.onClick = [this] { if (presettable != nullptr) presettable->undo(); };
    redoButton.onClick = [this] { if (presettable != nullptr) presettable->redo(); };
    presetButton.onClick = [this] { showPresetMenu(); };
    saveButton.onClick = [this] { showSaveDialog(); };
    settingsButton.onClick = [this] { showSettingsMenu(); };
}

//==============================================================================
void MenuBar::setPresettableProcessor (PresettableProcessor* processor)
{
    presettable = processor;
    // Both are refreshed now rather than on the next timer tick, so a new processor shows its
    // state at once.
    updatePresetLabel();
    refreshUndoRedo();
}

void MenuBar::setProductConfig (const ProductConfig& config)
{
    settingsMenu.setProductConfig (config);
    updateSettingsButtonVisibility();
}

void MenuBar::showSettingsButton()
{
    settingsButtonWanted = true;
    settingsButton.setVisible (true);
    resized();
    repaint();
}

void MenuBar::setOnGuiScalePresetChanged (std::function<void (GuiScalePreset)> callback)
{
    onGuiScalePresetChanged = std::move (callback);
    updateSettingsButtonVisibility();
}

void MenuBar::updateSettingsButtonVisibility()
{
    // Setting an empty callback hides the button again unless showSettingsButton was called.
    settingsButton.setVisible (settingsButtonWanted || onGuiScalePresetChanged != nullptr);
}

void MenuBar::refreshUndoRedo()
{
    undoButton.setEnabled (presettable != nullptr && presettable->canUndo());
    redoButton.setEnabled (presettable != nullptr && presettable->canRedo());
}

//==============================================================================
void MenuBar::showSettingsMenu()
{
    // Without a callback there is nothing to apply a chosen size to, so the menu stays shut.
    if (onGuiScalePresetChanged == nullptr)
        return;

    // At a 50 px bar the menu is max(2.8 x 50, 130) = 140 px wide.
    showMenu (settingsMenu.create (&menuLookAndFeel), settingsButton, 2.8f, 130.0f,
              [] (MenuBar& menuBar, int result) { menuBar.handleSettingsMenuResult (result); });
}

void MenuBar::handleSettingsMenuResult (int result)
{
    switch (settingsMenu.handleResult (result))
    {
        case SettingsMenu::Outcome::displaySizeChosen:
            if (onGuiScalePresetChanged != nullptr)
                onGuiScalePresetChanged (settingsMenu.getCurrentGuiScalePreset());
            break;

        case SettingsMenu::Outcome::makeDefaultToggled:
            // The menu comes back showing the new state of the toggle.
            juce::MessageManager::callAsync ([safeThis = SafePointer<MenuBar> (this)] {
                // The bar may be gone by the time the queued call runs; the SafePointer then reads
                // null and no menu opens.
                if (safeThis != nullptr)
                    safeThis->showSettingsMenu();
            });
            break;

        case SettingsMenu::Outcome::none: break;
    }
}

//==============================================================================
void MenuBar::showMenu (juce::PopupMenu menu, juce::Component& target, float widthPerBarHeight, float leastWidth,
                        std::function<void (MenuBar&, int)> handleResult)
{
    // The menus grow with the window.
    const auto height = static_cast<float> (getHeight());
    menuLookAndFeel.setMenuMetrics (height);

    // Only the result callback clears this, and closeOpenMenusAndDialogs reads it to decide
    // whether to dismiss menus.
    menuOpen = true;
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (&target)
                            .withMinimumWidth (roundHalfAway (juce::jmax (widthPerBarHeight * height, leastWidth)))
                            .withStandardItemHeight (menuLookAndFeel.getPopupItemHeight()),
                        [safeThis = SafePointer<MenuBar> (this), handleResult] (int result)
                        {
                            // If the menu bar was deleted while the menu was open, neither the
                            // flag nor the handler is touched.
                            if (safeThis == nullptr)
                                return;

                            safeThis->menuOpen = false;
                            // The handler gets the live menu bar as a parameter instead of
                            // capturing this, so it cannot reach a deleted one.
                            handleResult (*safeThis, result);
                        });
}

void MenuBar::closeOpenMenusAndDialogs()
{
    // A menu or dialog left open would draw with looks that are about to go, and could
    // outlive the plug-in's code if the host unloads it.
    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus();

    // Dialogs already deleted show up as null SafePointers and are skipped.
    for (auto& dialog : openDialogs)
    {
        if (dialog != nullptr)
        {
            // The look and feel is detached first because dialogLookAndFeel is a member that dies
            // with the menu bar.
            dialog->setLookAndFeel (nullptr);
            dialog->setVisible (false);
            dialog->exitModalState (0);
        }
    }

    openDialogs.clear();
}

//==============================================================================
void MenuBar::paint (juce::Graphics& g)
{
    g.fillAll (Palette::Bar::background);
}

void MenuBar::resized()
{
    const auto h = static_cast<float> (getHeight());
    const auto w = static_cast<float> (getWidth());

    menuLookAndFeel.setMenuMetrics (h);

    // At h = 50: pad = max(6, 6) = 6, side = round(max(18, 45 - 12)) = 33, gap = 5, y = round(8.5)
    // = 9 and x0 = 6. Undo sits at (6, 9) and redo at x = 6 + 33 + 5 = 44.
    const auto pad = juce::jmax (0.12f * h, 6.0f);
    const auto side = roundHalfAway (juce::jmax (18.0f, 0.9f * h - 2.0f * pad));
    const auto gap = roundHalfAway (0.1f * h);
    const auto y = roundHalfAway ((h - static_cast<float> (side)) * 0.5f);
    const auto x0 = roundHalfAway (pad);

    undoButton.setBounds (x0, y, side, side);
    redoButton.setBounds (x0 + side + juce::jmax (gap, 4), y, side, side);

    // The preset and save buttons sit at the top padding, not centred like the arrows.
    const auto presetWidth = roundHalfAway (0.24f * w);
    // At w = 1000 and h = 50, the preset button is 240 wide at x = 500 - 192 = 308. Save follows
    // at round(240 + 308 + 10) = 558 and is round(1.8 x 50) = 90 wide.
    const auto presetX = 0.5f * w - 0.8f * static_cast<float> (presetWidth);
    presetButton.setBounds (roundHalfAway (presetX), x0, presetWidth, side);
    saveButton.setBounds (roundHalfAway (static_cast<float> (presetWidth) + presetX + 0.01f * w), x0, roundHalfAway (1.8f * h), side);

    // At h = 50 this is a 40 px square at x = 900, y = 5; its position and size are truncated, not
    // rounded.
    const auto settingsSide = h * 0.8f;
    settingsButton.setBounds (roundHalfAway (0.9f * w), static_cast<int> ((h - settingsSide) * 0.5f),
                              static_cast<int> (settingsSide), static_cast<int> (settingsSide));

    // The arrows are sized from the settings button's side, 0.56 x 40 = 22.4 px at h = 50, so all
    // three icons scale together.
    undoButton.setCustomIconSize (0.56f * settingsSide, 0.56f * settingsSide);
    redoButton.setCustomIconSize (0.56f * settingsSide, 0.56f * settingsSide);
    settingsButton.setCustomIconSize (0.5f * settingsSide, 0.5f * settingsSide);
}

void MenuBar::timerCallback()
{
    updatePresetLabel();
    refreshUndoRedo();
}
