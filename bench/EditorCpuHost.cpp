// A small host for measuring what an open editor costs the host process: it loads the VST3
// bundle as a DAW does, shows the plug-in's editor in a window and streams audio through the
// plug-in in real time on a thread of its own, for a given number of seconds:
//
//   tarvel_editor_cpu_host BUNDLE CASE SECONDS
//
//   idle    silence, nothing touched
//   meters  a music-like signal: a bass line, chords panned across the field and drum hits
//   knob    silence, while the host automates Width back and forth without pause
//   closed  silence with no editor open: what the host and the plug-in cost without it
//
// bench/editor-cpu.sh runs it under a virtual display and reads its CPU time from /proc.

#include "HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <iostream>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    enum class Case
    {
        idle,
        meters,
        knob,
        closed
    };

    /** A few bars of something like a mix: notes, a pan that wanders, hits and noise, so
        every meter keeps moving as it does on real material. */
    class MusicLikeSignal
    {
    public:
        void render (juce::AudioBuffer<float>& buffer)
        {
            constexpr auto twoPi = juce::MathConstants<double>::twoPi;
            static constexpr double bassNotes[] = { 55.0, 55.0, 73.42, 65.41 };
            static constexpr double chordNotes[] = { 220.0, 277.18, 329.63 };

            for (int n = 0; n < buffer.getNumSamples(); ++n, ++sample)
            {
                const auto t = static_cast<double> (sample) / sampleRate;
                const auto beat = std::fmod (t, 0.5);
                const auto bar = static_cast<size_t> (t / 2.0) % 4;

                const auto bass = 0.3 * std::sin (twoPi * bassNotes[bar] * t);
                const auto hit = (random.nextDouble() * 2.0 - 1.0) * 0.5 * std::exp (-beat * 18.0);

                double left = bass + hit, right = bass + hit;
                for (size_t i = 0; i < std::size (chordNotes); ++i)
                {
                    const auto pan = 0.5 + 0.45 * std::sin (twoPi * (0.07 + 0.05 * static_cast<double> (i)) * t);
                    const auto tone = 0.12 * std::sin (twoPi * chordNotes[i] * t) * (0.6 + 0.4 * std::sin (twoPi * 0.3 * t));
                    left += tone * (1.0 - pan);
                    right += tone * pan;
                }

                // A swell every eight seconds, so the level readouts travel too.
                const auto swell = 0.35 + 0.65 * (0.5 + 0.5 * std::sin (twoPi * t / 8.0));
                buffer.setSample (0, n, static_cast<float> (swell * left));
                buffer.setSample (1, n, static_cast<float> (swell * right));
            }
        }

    private:
        juce::Random random { 12 };
        juce::int64 sample = 0;
    };

    /** The pace of an audio device: block n is due n block lengths after the clock started.
        The thread sleeps once per block, until that exact moment, as a thread woken by a sound
        card's interrupt would; a late block is processed at once and the pace does not drift. */
    class BlockClock
    {
    public:
        BlockClock() { clock_gettime (CLOCK_MONOTONIC, &start); }

        void waitForBlock (juce::int64 block) const
        {
            const auto ns = start.tv_nsec + block * blockSize * nanosecondsPerSecond / static_cast<juce::int64> (sampleRate);
            timespec due { start.tv_sec + static_cast<time_t> (ns / nanosecondsPerSecond), static_cast<long> (ns % nanosecondsPerSecond) };
            while (clock_nanosleep (CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR)
            {
            }
        }

    private:
        static constexpr juce::int64 nanosecondsPerSecond = 1'000'000'000;
        timespec start {};
    };

    /** Streams blocks through the plug-in at the pace of a real-time audio device. */
    class AudioThread : public juce::Thread
    {
    public:
        AudioThread (juce::AudioPluginInstance& pluginToRun, Case caseToRun, juce::AudioProcessorParameter* automated)
            : juce::Thread ("audio"), plugin (pluginToRun), which (caseToRun), width (automated)
        {
        }

        ~AudioThread() override { stopThread (2000); }

        void run() override
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            const auto blockMs = 1000.0 * blockSize / sampleRate;
            BlockClock clock;
            juce::int64 block = 0;

            while (! threadShouldExit())
            {
                buffer.clear();
                if (which == Case::meters)
                    signal.render (buffer);

                // Width sweeps 0 to 200 % and back every four seconds.
                if (which == Case::knob && width != nullptr)
                    width->setValue (static_cast<float> (0.5 + 0.5 * std::sin (juce::MathConstants<double>::twoPi * static_cast<double> (block) * blockMs / 4000.0)));

                plugin.processBlock (buffer, midi);
                ++block;
                clock.waitForBlock (block);
            }
        }

    private:
        juce::AudioPluginInstance& plugin;
        const Case which;
        juce::AudioProcessorParameter* width;
        MusicLikeSignal signal;
    };

    bool parseCase (const juce::String& text, Case& result)
    {
        if (text == "idle")
            result = Case::idle;
        else if (text == "meters")
            result = Case::meters;
        else if (text == "knob")
            result = Case::knob;
        else if (text == "closed")
            result = Case::closed;
        else
            return false;

        return true;
    }
}

int main (int argc, char** argv)
{
    Case which {};
    if (argc != 4 || ! parseCase (argv[2], which) || juce::String (argv[3]).getIntValue() <= 0)
    {
        std::cerr << "usage: tarvel_editor_cpu_host BUNDLE idle|meters|knob|closed SECONDS\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::String error;
    auto hosted = HostedPlugin::load (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]), sampleRate, blockSize, error);
    if (hosted == nullptr)
    {
        std::cerr << error << "\n";
        return 1;
    }

    auto& plugin = hosted->getInstance();
    plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    if (which != Case::closed)
    {
        editor.reset (plugin.createEditorIfNeeded());
        if (editor == nullptr)
        {
            std::cerr << "the plug-in opened no editor\n";
            return 1;
        }

        // The plug-in's own copy of the framework puts back Xlib's default error handler, which
        // ends the process on the first error, such as asking a display without a window manager
        // for a window's WM_STATE. A host keeps going, as the framework's own handler does.
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

        editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
        editor->setTopLeftPosition (40, 40);
        editor->setVisible (true);
        std::cout << "editor " << editor->getWidth() << " x " << editor->getHeight() << std::endl;
    }

    {
        AudioThread audio (plugin, which, hosted->findParameter ("width"));
        audio.startThread (juce::Thread::Priority::highest);

        juce::Timer::callAfterDelay (juce::String (argv[3]).getIntValue() * 1000,
                                     [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

    plugin.releaseResources();
    return 0;
}
