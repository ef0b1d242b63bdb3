/*
 * Checks that the panel asks to be repainted wherever its pixels change. A RepaintRecorder is
 * installed as the panel's cached component image, so each invalidation reaching the panel is
 * added to a rectangle list instead of being cached. Each step of a sequence clears that list,
 * runs an action and one tick (queued messages, then the panel's timer), renders, and compares the
 * result with the previous picture: any changed pixel outside the list fails. A second test checks
 * the reverse, that a tick with nothing new records no area at all.
 */
#include "PanelFixture.h"

#include <thread>

namespace id = ParameterIds;

namespace
{
    /** Takes the place of the panel's image cache to hear every repaint that reaches the
        panel, its controls' own included, in the panel's coordinates. */
    class RepaintRecorder : public juce::CachedComponentImage
    {
    public:
        explicit RepaintRecorder (juce::Component& panelToWatch) : panel (panelToWatch) {}

        // Paints the panel directly each time instead of from a stored image, so the recorder
        // never draws a stale picture.
        void paint (juce::Graphics& g) override { panel.paintEntireComponent (g, false); }

        bool invalidateAll() override
        {
            // A full invalidation is recorded as the whole panel, which is exactly what
            // expectChangesInside looks for after a resize.
            areas.add (panel.getLocalBounds());
            // Returning true tells the framework the invalidation was handled.
            return true;
        }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.add (area);
            return true;
        }

        // The recorder holds no image, so there is nothing to release.
        void releaseResources() override {}

        juce::RectangleList<int> areas;

    private:
        // A reference and not ownership: the panel owns the recorder, so the panel is alive for
        // every call.
        juce::Component& panel;
    };

    struct Step
    {
        const char* name;
        // The step's name is shown through SCOPED_TRACE when a check after its action fails.
        std::function<void()> act;
    };

    struct Sequence
    {
        const char* name;
        // Steps run in order, and each one is compared with the picture left by the step before
        // it.
        std::vector<Step> steps;
    };
}

class PanelRepaints : public PanelFixture
{
protected:
    // Member initialisers run before the constructor body, so the recorder is installed as soon as
    // the fixture exists.
    RepaintRecorder& recorder = watch (panel);

    // The framework drops repaint requests from a component that is not visible, so the panel must
    // be shown for the recorder to hear anything.
    PanelRepaints() { panel.setVisible (true); }

    /** The recorder belongs to the panel from here on. */
    static RepaintRecorder& watch (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder (component);
        // The component takes ownership of the recorder and deletes it when it is replaced or the
        // component is destroyed, so the returned reference lasts as long as the panel.
        component.setCachedComponentImage (recorder);
        return *recorder;
    }

    /** One refresh tick, after whatever the framework has queued for the controls. */
    void tick()
    {
        // Queued messages go first, so updates the controls posted asynchronously are handled
        // before the panel's timer work, which then sees their results.
        deliverPendingMessages();
        panel.timerCallback();
    }

    /** A parameter change from another thread, as a host's automation arrives. */
    void setFromHost (const char* parameterId, float plainValue)
    {
        // Joining at once keeps the lambda's captured references valid and lands the change before
        // the next tick; only the thread it arrives on differs.
        std::thread ([&] { processor.setParameterValue (parameterId, plainValue); }).join();
    }

    /** Every pixel that differs between the pictures must lie in a repainted area; a
        picture of another size must have been repainted whole. */
    static void expectChangesInside (const juce::Image& before, const juce::Image& after, const juce::RectangleList<int>& repainted)
    {
        if (before.getBounds() != after.getBounds())
        {
            // A resize can move every pixel, and pictures of different sizes cannot be compared
            // pixel by pixel, so the only check is that the whole new area was invalidated.
            EXPECT_TRUE (repainted.containsRectangle (after.getBounds())) << "resized but not repainted whole";
            return;
        }

        int missed = 0, changed = 0;
        juce::Point<int> firstMissed;

        for (int y = 0; y < after.getHeight(); ++y)
            for (int x = 0; x < after.getWidth(); ++x)
            {
                if (before.getPixelAt (x, y) == after.getPixelAt (x, y))
                    continue;

                ++changed;
                // missed++ == 0 stores only the first missed pixel while still counting every
                // miss.
                if (! repainted.containsPoint ({ x, y }) && missed++ == 0)
                    firstMissed = { x, y };
            }

        EXPECT_EQ (0, missed) << missed << " of " << changed << " changed pixels not repainted, the first at "
                              << firstMissed.toString() << "; repainted " << repainted.getBounds().toString();
    }

    void expectEveryChangeRepainted (const Sequence& sequence)
    {
        SCOPED_TRACE (sequence.name);

        // The tick flushes anything a previous sequence left pending, so its last changes are not
        // blamed on this sequence's first step.
        tick();
        auto before = render();

        for (const auto& step : sequence.steps)
        {
            SCOPED_TRACE (step.name);
            // Clearing before each step means every step must repaint its own changes; areas
            // recorded by earlier steps do not count.
            recorder.areas.clear();

            step.act();
            tick();

            auto after = render();
            expectChangesInside (before, after, recorder.areas);
            // The new picture becomes the baseline, so each step is judged only against the step
            // before it.
            before = after;
        }
    }

    std::vector<Step> ticks (const char* name, int count)
    {
        // Steps whose action does nothing, leaving only the tick, so values that ease over time
        // keep changing between pictures.
        return std::vector<Step> (static_cast<size_t> (count), Step { name, [] {} });
    }

    Step play (float levelDb, float rightFactor)
    {
        // The level and factor are captured by value because the step runs later, after the vector
        // holding it has been built.
        return { "a new level", [this, levelDb, rightFactor] { playSine (processor, levelDb, rightFactor); } };
    }
};

TEST_F (PanelRepaints, EveryChangedPixelLiesInARepaintedArea)
{
    // Joins step lists in order, so a sequence can mix single actions with runs of ticks.
    const auto joined = [] (std::initializer_list<std::vector<Step>> parts) {
        std::vector<Step> steps;
        for (const auto& part : parts)
            steps.insert (steps.end(), part.begin(), part.end());
        return steps;
    };

    const std::vector<Sequence> sequences {
        { "meters rise and fall",
          joined ({ { play (-6.0f, 0.5f) }, ticks ("rising", 10), { play (-20.0f, -0.7f) }, ticks ("anti-phase", 10),
                    { play (-100.0f, 1.0f) }, ticks ("falling", 20) }) },
        { "the host moves knobs",
          { { "width", [this] { setFromHost (id::width, 150.0f); } },
            { "cutoff, drawn inactive", [this] { setFromHost (id::monoBassFreq, 300.0f); } },
            { "balance", [this] { setFromHost (id::balance, -40.0f); } },
            { "output", [this] { setFromHost (id::output, -6.5f); } } } },
        { "switches clicked",
          { { "MONO BELOW on", [this] { click (toggle ("MONO BELOW")); } },
            { "MONO on", [this] { click (toggle ("MONO")); } },
            { "SIDE SOLO on, MONO off", [this] { click (toggle ("SIDE SOLO")); } },
            { "SIDE SOLO off", [this] { click (toggle ("SIDE SOLO")); } },
            { "SWAP L/R", [this] { click (toggle ("SWAP L/R")); } },
            { "INVERT R", [this] { click (toggle ("INVERT R")); } },
            { "MONO BELOW off", [this] { click (toggle ("MONO BELOW")); } } } },
        { "the host switches Mono Bass and the monitors",
          { { "Mono Bass", [this] { setFromHost (id::monoBassEnabled, 1.0f); } },
            { "side solo", [this] { setFromHost (id::sideMonitor, 1.0f); } },
            { "both off", [this] { setFromHost (id::monoBassEnabled, 0.0f); setFromHost (id::sideMonitor, 0.0f); } } } },
        { "power off and on with the meters lit",
          joined ({ { play (-12.0f, 1.0f) }, ticks ("rising", 3),
                    { { "power clicked off", [this] { click (toggle ("")); } },
                      { "a switch while off", [this] { click (toggle ("MONO")); } },
                      { "power clicked on", [this] { click (toggle ("")); } } },
                    ticks ("rising again", 3),
                    { { "host switches power off", [this] { setFromHost (id::power, 0.0f); } },
                      { "host switches power on", [this] { setFromHost (id::power, 1.0f); } } } }) },
        { "typed values, undo and redo",
          { { "output typed", [this] { typeInto (readout ("Output"), "-6"); } },
            { "width typed", [this] { typeInto (readout ("Width"), "30"); } },
            { "undo", [this] { processor.undo(); } },
            { "redo", [this] { processor.redo(); } } } },
        { "presets loaded",
          { { "Mono Bass 180", [this] { processor.loadFactoryPreset ("Mono Bass 180"); } },
            { "Side Check", [this] { processor.loadFactoryPreset ("Side Check"); } },
            { "Wide 150", [this] { processor.loadFactoryPreset ("Wide 150"); } } } },
        { "a switch hovered",
          { { "pointer over", [this] { toggle ("SWAP L/R").setState (juce::Button::buttonOver); } },
            { "pointer gone", [this] { toggle ("SWAP L/R").setState (juce::Button::buttonNormal); } } } },
        { "resized",
          { { "smaller", [this] { panel.setSize (457, 341); } },
            { "larger", [this] { panel.setSize (1371, 1023); } } } },
    };

    // At scales where the artwork's edges fall between pixels, too.
    for (const auto& size : { juce::Point<int> (panelWidth, panelHeight), { 457, 341 } })
    {
        SCOPED_TRACE (size.toString());
        // The resized sequence leaves the panel at 1371 × 1023, so each pass sets its own size
        // before running the sequences.
        panel.setSize (size.x, size.y);

        for (const auto& sequence : sequences)
            expectEveryChangeRepainted (sequence);
    }
}

TEST_F (PanelRepaints, ATickWithNothingChangedRepaintsNothing)
{
    // Runs one tick on a cleared record; any recorded area means a repaint happened with nothing
    // new to show.
    const auto expectQuietTick = [this] (const char* situation) {
        recorder.areas.clear();
        tick();
        EXPECT_TRUE (recorder.areas.isEmpty()) << situation << ": repainted " << recorder.areas.getBounds().toString();
    };

    // The shown values ease to a standstill within a few seconds of ticks.
    const auto settle = [this] {
        // 200 ticks give the eased values time to reach a standstill before the quiet checks.
        for (int tick = 0; tick < 200; ++tick)
            this->tick();
    };

    settle();
    expectQuietTick ("silence");

    // Levels easing far below the readouts' -99 dB show nothing new.
    auto readings = panel.getShownMeterReadings();
    // -99.5 dB is below the -99 dB the readouts can show, so easing towards it changes nothing
    // visible and must not repaint.
    readings.levelLeftDb = readings.levelRightDb = -99.5f;
    panel.showMeterReadings (readings);
    // This tick takes in the new readings, so the quiet tick that follows has nothing new to show.
    tick();
    expectQuietTick ("levels easing out of sight");

    playSine (processor, -9.0f, 0.8f);
    settle();
    // ASSERT stops the test if the meter has not settled at -9 dB, because a meter still moving
    // would make the quiet check meaningless.
    ASSERT_NEAR (-9.0f, panel.getShownMeterReadings().levelLeftDb, 0.01f);
    expectQuietTick ("a steady tone");

    processor.setParameterValue (id::power, 0.0f);
    // One tick takes in the power change, so only the next tick has to be quiet.
    tick();
    expectQuietTick ("power off");
}
