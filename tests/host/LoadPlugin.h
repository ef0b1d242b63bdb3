#pragma once

#include "HostedPlugin.h"

#include <gtest/gtest.h>

/** A built plug-in (.vst3, .lv2 or .clap) loaded as a DAW loads it, at 48 kHz in blocks of 512
    unless told otherwise; a failure to load fails the test and says why. */
inline std::unique_ptr<HostedPlugin> loadPlugin (const char* path, double sampleRate = 48000.0, int blockSize = 512)
{
    juce::String error;
    auto plugin = HostedPlugin::load (juce::File (path), sampleRate, blockSize, error);
    EXPECT_NE (nullptr, plugin) << error;
    return plugin;
}
