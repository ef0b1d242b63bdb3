/*
 * Builds the plug-in window and keeps its size in step with the chosen display size and the size
 * kept in the processor. The constructor reads the default display size and hooks the menu's size
 * callback, then calls applyWindowSize, which sets the limits and aspect ratio from the display's
 * work area and applies either a scaled size or the kept one. resized lays out the menu bar as a
 * share of the height and stores each size that is large enough, except while applyingWindowSize
 * is true. Choosing a display size clears the kept size, so applyWindowSize computes a new one.
 */
#include "TarvelAudioProcessorEditor.h"

#include "WindowSizePolicy.h"

#include <cmath>

TarvelAudioProcessorEditor::TarvelAudioProcessorEditor (TarvelAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit), tarvelProcessor (processorToEdit), gui (processorToEdit)
{
    setResizable (true, true);

    menuBar.setPresettableProcessor (&tarvelProcessor);
    menuBar.setProductConfig (config);
    menuBar.showSettingsButton();

    // Read before applyWindowSize runs at the end, because computeScaledWindowSize reads
    // guiScalePreset.
    guiScalePreset = menuBar.readDefaultGuiScalePreset();
    menuBar.setCurrentGuiScalePreset (guiScalePreset);
    menuBar.setOnGuiScalePresetChanged ([this] (MenuBar::GuiScalePreset preset) { handleGuiScalePresetChange (preset); });

    addAndMakeVisible (gui);
    addAndMakeVisible (menuBar);

    // Last, once both children exist, so the resized calls it triggers can lay them out.
    applyWindowSize();
}

void TarvelAudioProcessorEditor::resized()
{
    // With a height of 600 and a menuBarHeightRatio of 0.05, the bar gets round (30.0) = 30 px and
    // the panel gets the other 570.
    const auto menuHeight = static_cast<int> (std::round (static_cast<float> (getHeight()) * config.menuBarHeightRatio));
    menuBar.setBounds (0, 0, getWidth(), menuHeight);
    gui.setBounds (0, menuHeight, getWidth(), getHeight() - menuHeight);

    // Sizes chosen by the user or the host are kept; the ones set here by the size policy are not.
    if (! applyingWindowSize && WindowSizePolicy::isLargeEnoughToStore (config, getWidth(), getHeight()))
        tarvelProcessor.setSavedWindowSize (static_cast<float> (getWidth()), static_cast<float> (getHeight()));
}

void TarvelAudioProcessorEditor::applyWindowSize()
{
    // Held true until return, so the resized calls caused by the limits and bounds set below do
    // not store the policy's size as one the user chose.
    const juce::ScopedValueSetter<bool> applying (applyingWindowSize, true);

    const auto target = computeScaledWindowSize();
    const auto limits = WindowSizePolicy::computeLimits (config, getDisplayWorkArea());

    setResizable (true, true);
    setResizeLimits (limits.minimumWidth, limits.minimumHeight, limits.maximumWidth, limits.maximumHeight);
    // The ratio is floored at 0.1, as in WindowSizePolicy, so a zero or negative configured ratio
    // never reaches the constrainer.
    getConstrainer()->setFixedAspectRatio (juce::jmax (config.aspectRatio, 0.1f));

    // Set directly, not through the constrainer: a stored size is kept within the limits
    // but not forced onto the aspect ratio.
    if (! tarvelProcessor.isSavedWindowSizeSet())
    {
        // The scaled size is stored here, because resized skips storing during this call.
        tarvelProcessor.setSavedWindowSize (static_cast<float> (target.getWidth()), static_cast<float> (target.getHeight()));
        setBounds (getBounds().withSize (target.getWidth(), target.getHeight()));
    }
    else
    {
        // A kept size from the state is clamped one side at a time; a side that is not a finite
        // number takes its minimum.
        const auto stored = WindowSizePolicy::limitStoredSize (limits, tarvelProcessor.getSavedWindowWidth(),
                                                               tarvelProcessor.getSavedWindowHeight());
        setBounds (getBounds().withSize (stored.getWidth(), stored.getHeight()));
    }
}

juce::Rectangle<int> TarvelAudioProcessorEditor::computeScaledWindowSize() const
{
    return WindowSizePolicy::computeScaledWindowSize (config, getDisplayWorkArea(), SettingsMenu::getSizeFactor (guiScalePreset));
}

juce::Rectangle<int> TarvelAudioProcessorEditor::getDisplayWorkArea() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // The window's current rectangle on screen, used to find the display it mostly sits on.
    const auto onScreen = localAreaToGlobal (getLocalBounds());

    // The display holding most of the window, else the main one, else all of them together.
    for (const auto* display : { displays.getDisplayForRect (onScreen), displays.getPrimaryDisplay() })
        if (display != nullptr && ! display->userArea.isEmpty())
            return display->userArea;

    if (const auto all = displays.getRectangleList (true).getBounds(); ! all.isEmpty())
        return all;

    return WindowSizePolicy::getFallbackWorkArea();
}

void TarvelAudioProcessorEditor::handleGuiScalePresetChange (MenuBar::GuiScalePreset preset)
{
    guiScalePreset = preset;
    menuBar.setCurrentGuiScalePreset (preset);

    // A chosen display size replaces whatever size was kept.
    tarvelProcessor.clearSavedWindowSize();
    // With the kept size cleared, this applies the scaled size for the new preset.
    applyWindowSize();
    // Called directly, because setBounds does not call resized when the new size equals the
    // current one, and the layout must still be redone.
    resized();
    repaint();
}
