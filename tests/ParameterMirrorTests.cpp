/*
 * Checks that ParameterMirror, built over the processor's parameter state, reports the same value
 * as the framework for every parameter after each kind of change. The changes run in order and
 * depend on one another: the host step saves the state that the restore step loads, and undo and
 * redo act on the history the earlier steps left.
 */
#include "ProcessorFixture.h"
#include "ScopedTemporaryHome.h"

#include "processor/ParameterMirror.h"

#include <cmath>
#include <functional>

namespace
{
    // NaN never equals itself, so two NaNs count as the same value; the NaN step passes only if
    // both sides hold one.
    bool sameValue (float a, float b) { return a == b || (std::isnan (a) && std::isnan (b)); }
}

// The audio thread reads every parameter from the mirror, so it must show whatever the
// framework holds after every kind of change a host, the editor or a preset makes.
class ParameterMirrorTest : public ProcessorFixture
{
protected:
    ScopedTemporaryHome home;
    // Declared after the fixture's processor, whose parameter state it reads.
    ParameterMirror mirror { processor.getValueTreeState() };

    void expectMirrorMatches (const char* afterWhat)
    {
        for (const auto* spec : Parameters::all)
            EXPECT_TRUE (sameValue (processor.getParameterValue (spec->id), mirror.get (*spec)))
                << spec->id << " after " << afterWhat << ": framework " << processor.getParameterValue (spec->id)
                << ", mirror " << mirror.get (*spec);
    }
};

TEST_F (ParameterMirrorTest, FollowsEveryWayAValueChanges)
{
    juce::MemoryBlock savedState;

    const std::pair<const char*, std::function<void()>> changes[] = {
        { "nothing", [] {} },
        { "the host setting each parameter",
          [&] {
              setEveryParameterAwayFromItsDefault();
              processor.getStateInformation (savedState);
          } },
        { "a factory preset", [this] { processor.loadFactoryPreset (processor.getFactoryPresetNames()[1]); } },
        { "a state restored", [&] { processor.setStateInformation (savedState.getData(), (int) savedState.getSize()); } },
        { "an undo", [this] { processor.undo(); } },
        { "a redo", [this] { processor.redo(); } },
        { "a NaN from the host",
          [this] { processor.getValueTreeState().getParameter (ParameterIds::width)->setValueNotifyingHost (std::nanf ("")); } },
    };

    for (const auto& [what, change] : changes)
    {
        change();
        expectMirrorMatches (what);
    }
}
