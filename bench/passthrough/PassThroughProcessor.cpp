/*
 * A JUCE audio processor that does no processing. It offers stereo input and output buses, a
 * parameter tree built from createParameterLayout, no editor and a single program, and it saves
 * and restores only that tree. Apart from state, each override returns a fixed answer or does
 * nothing.
 */
#include "PassThroughProcessor.h"

#include "processor/ParameterLayout.h"

// The tree state is a member, so it is built after the base class exists, which it needs because
// it registers its parameters with *this; no undo manager is passed.
PassThroughProcessor::PassThroughProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMETERS", createParameterLayout())
{
}

const juce::String PassThroughProcessor::getName() const { return "Tarvel Pass-Through"; }

void PassThroughProcessor::prepareToPlay (double, int) {}
void PassThroughProcessor::releaseResources() {}

// The wrappers hand the plug-in one buffer for input and output: leaving it alone passes the audio.
void PassThroughProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

double PassThroughProcessor::getTailLengthSeconds() const { return 0.0; }
bool PassThroughProcessor::acceptsMidi() const { return false; }
bool PassThroughProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* PassThroughProcessor::createEditor() { return nullptr; }
bool PassThroughProcessor::hasEditor() const { return false; }

int PassThroughProcessor::getNumPrograms() { return 1; }
int PassThroughProcessor::getCurrentProgram() { return 0; }
void PassThroughProcessor::setCurrentProgram (int) {}
const juce::String PassThroughProcessor::getProgramName (int index) { return index == 0 ? "Default" : juce::String(); }
void PassThroughProcessor::changeProgramName (int, const juce::String&) {}

// If createXml yields nothing, destData is left untouched.
void PassThroughProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (const auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

// The root tag must match the tree's type, so unreadable data or another plug-in's block leaves
// the current values as they are.
void PassThroughProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (const auto xml = getXmlFromBinary (data, sizeInBytes); xml != nullptr && xml->hasTagName (parameters.state.getType()))
        parameters.replaceState (juce::ValueTree::fromXml (*xml));
}

// Only mono or stereo with a matching input is accepted, so a disabled input or stereo in to mono
// out is refused.
bool PassThroughProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    return (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo())
           && layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PassThroughProcessor();
}
