#include "EditorOnDisplayFixture.h"

#include "editor/DialogLookAndFeel.h"

namespace id = ParameterIds;

TEST_F (EditorOnDisplay, OpensAtTheSizeComputedForItsDisplay)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (nullptr, display);
    ASSERT_EQ (juce::Rectangle<int> (0, 0, 1920, 1080), display->userArea) << "run on a 1920 x 1080 screen";

    EXPECT_EQ (949, editor->getWidth());
    EXPECT_EQ (778, editor->getHeight());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 949, 70), menuBar().getBounds());
    EXPECT_EQ (juce::Rectangle<int> (0, 70, 949, 708), editor->getPanel().getBounds());
    EXPECT_TRUE (editor->isShowing());
}

TEST_F (EditorOnDisplay, ClosingTheEditorWithAMenuOpenDismissesItAndIgnoresIt)
{
    for (const auto* buttonName : { "Preset", "Settings" })
    {
        SCOPED_TRACE (buttonName);
        processor.setParameterValue (id::width, 70.0f);

        click (buttonName);
        ASSERT_TRUE (deliverMessagesUntil ([] { return numModalComponents() == 1; })) << "the menu should be open";

        editor.reset();
        EXPECT_TRUE (deliverMessagesUntil ([] { return numModalComponents() == 0; })) << "the menu should be gone";
        EXPECT_EQ (70.0f, processor.getParameterValue (id::width));
        EXPECT_EQ (juce::String ("Presets *"), processor.getCurrentPresetDisplayName());

        openEditor();
    }
}

TEST_F (EditorOnDisplay, ClosingTheEditorWithADialogOpenClosesItAndIgnoresItsResult)
{
    click ("Save");
    pressKey (juce::KeyPress::returnKey);
    ASSERT_EQ (juce::String ("Success"), dialogTitle());
    const juce::Component::SafePointer<juce::AlertWindow> notice (dialog());

    click ("Save");
    ASSERT_EQ (juce::String ("Save Preset"), dialogTitle()) << "over the notice";
    typeName ("Never Saved");
    const juce::Component::SafePointer<juce::AlertWindow> saveDialog (dialog());
    ASSERT_NE (saveDialog.getComponent(), notice.getComponent());

    editor.reset();
    EXPECT_TRUE (deliverMessagesUntil ([] { return numModalComponents() == 0; }));

    EXPECT_EQ (nullptr, saveDialog.getComponent());
    EXPECT_EQ (nullptr, notice.getComponent());
    EXPECT_FALSE (presetFile ("Never Saved").exists());
}

TEST_F (EditorOnDisplay, DialogsFitOverTheEditorAtLeast175PixelsHigh)
{
    struct Case { int width, height, fittedWidth, fittedHeight; };
    const Case cases[] {
        { 400, 100, 400, 175 },
        { 400, 900, 400, 778 },
        { 1200, 300, 949, 300 },
        { 500, 200, 500, 200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        juce::TopLevelWindow window ("Dialog", false);
        window.setSize (c.width, c.height);
        menuBar().fitDialogToEditor (window);

        EXPECT_EQ (c.fittedWidth, window.getWidth());
        EXPECT_EQ (c.fittedHeight, window.getHeight());
        EXPECT_NEAR (editor->getScreenBounds().getCentreX(), window.getBounds().getCentreX(), 1);
        EXPECT_NEAR (editor->getScreenBounds().getCentreY(), window.getBounds().getCentreY(), 1);
    }
}

TEST_F (EditorOnDisplay, DialogsAreDrawnWithTheirOwnLookAndItsButtonPlaces)
{
    ASSERT_TRUE (processor.saveUserPreset ("A"));
    choosePresetMenuItems ({ "A", "Delete" });
    ASSERT_EQ (juce::String ("Delete Preset?"), dialogTitle());
    EXPECT_NE (nullptr, dynamic_cast<DialogLookAndFeel*> (&dialog()->getLookAndFeel()));
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &editor->getLookAndFeel()) << "never the editor's default look";

    dialog()->setSize (400, 200);
    dialog()->createComponentSnapshot (dialog()->getLocalBounds());
    EXPECT_EQ (juce::Rectangle<int> (74, 144, 120, 36), dialogButton ("Delete")->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (206, 144, 120, 36), dialogButton ("Cancel")->getBounds());
    press ("Cancel");

    click ("Save");
    typeName ("B");
    pressKey (juce::KeyPress::returnKey);
    ASSERT_EQ (juce::String ("Success"), dialogTitle());
    dialog()->setSize (400, 200);
    dialog()->createComponentSnapshot (dialog()->getLocalBounds());
    EXPECT_EQ (juce::Rectangle<int> (132, 144, 136, 36), dialogButton ("OK")->getBounds());
}

TEST_F (EditorOnDisplay, MakeDefaultReopensTheSettingsMenuShowingItsNewState)
{
    menuBar().handleSettingsMenuResult (MenuBar::makeDefaultItemId);
    EXPECT_EQ (0, numModalComponents());

    EXPECT_TRUE (deliverMessagesUntil ([] { return numModalComponents() == 1; })) << "the settings menu comes back";
    EXPECT_EQ (MenuBar::GuiScalePreset::percent100, editor->getGuiScalePreset()) << "the window keeps its size";
    EXPECT_EQ (949, editor->getWidth());
}
