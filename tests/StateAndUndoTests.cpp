/*
 * Tests the processor's saved state and its undo history. Chunks are written by
 * getStateInformation and read by setStateInformation: a four-byte magic, a little-endian length,
 * one line of XML text and a trailing zero byte. The tests check that layout, round trips into
 * fresh instances, byte-for-byte stability, and that malformed chunks leave both state and history
 * untouched. The undo tests drive beginUndoableChange and endUndoableChange gestures and check
 * what one step records, including preset identity and the modified mark, and how restoring a
 * chunk clears the history.
 */
#include "ProcessorFixture.h"

namespace id = ParameterIds;

namespace
{
    // Returns the chunk the processor would hand a host, as a block so tests can compare two
    // states byte for byte.
    juce::MemoryBlock stateOf (TarvelAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void restore (TarvelAudioProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    // Builds a chunk by hand: magic and length as MemoryOutputStream writes ints (little-endian),
    // then numBytes of text and one zero byte. The length is passed separately so tests can make
    // it disagree with the text; for example, chunk (chunkMagic, 10, {}) is 4 + 4 + 0 + 1 = 9
    // bytes that claim 10 bytes of text.
    juce::MemoryBlock chunk (juce::uint32 magic, juce::int32 length, const void* text, size_t numBytes)
    {
        juce::MemoryOutputStream out;
        out.writeInt (static_cast<int> (magic));
        out.writeInt (length);
        out.write (text, numBytes);
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock chunk (juce::uint32 magic, juce::int32 length, const juce::String& text)
    {
        // Passes the UTF-8 bytes without their terminator, since the other overload appends the
        // single zero byte itself.
        return chunk (magic, length, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // The magic that setStateInformation accepts; the "wrong magic" case below uses a value one
    // higher.
    constexpr juce::uint32 chunkMagic = 0x21324356;
}

class StateTest : public ProcessorFixture
{
protected:
    /** A recorded undo step, so tests can see whether the history survived. */
    void recordOneStep (TarvelAudioProcessor& target)
    {
        target.beginUndoableChange ("Edit Tarvel");
        target.setParameterValue (id::balance, 25.0f);
        target.endUndoableChange();
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // even if no step was recorded.
        ASSERT_TRUE (target.canUndo());
    }
};

TEST_F (StateTest, ChunkIsLengthPrefixedSingleLineXml)
{
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    const auto size = block.getSize();

    // A chunk needs more than its 8-byte header plus 1 trailing zero byte; 9 bytes or fewer would
    // hold no text.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (0, std::memcmp (bytes, "VC2!", 4));
    // The length field counts only the text: the total size minus the 4-byte magic, the 4-byte
    // length and the trailing zero.
    EXPECT_EQ (size - 9, juce::ByteOrder::littleEndianInt (bytes + 4));
    EXPECT_EQ (0, bytes[size - 1]);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), static_cast<int> (size - 9));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // containsAnyOf rejects either a CR or an LF character, so the XML must be written as one
    // line.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (nullptr, xml);
    EXPECT_EQ (juce::String ("PARAMETERS"), xml->getTagName());
    // An untouched processor saves "Presets" as its preset name.
    EXPECT_EQ (juce::String ("Presets"), xml->getStringAttribute ("uiCurrentPresetName"));
    for (const auto* attribute : { "uiCurrentPresetIsUser", "uiCurrentPresetModified", "uiSavedWindowWidth",
                                   "uiSavedWindowHeight", "uiSavedWindowSizeSet" })
        EXPECT_TRUE (xml->hasAttribute (attribute)) << attribute;
    EXPECT_EQ (11, xml->getNumChildElements());
    EXPECT_NE (nullptr, xml->getChildByAttribute ("id", "monoBassFreq"));
}

TEST_F (StateTest, StateRoundTripsIntoAFreshInstance)
{
    setEveryParameterAwayFromItsDefault();
    processor.setCurrentPresetInfo ("My Mix", true, true);
    processor.setSavedWindowSize (1200.0f, 984.0f);

    TarvelAudioProcessor target;
    // The target starts with an undo step so the test can show that restoring a chunk clears the
    // history.
    recordOneStep (target);
    restore (target, stateOf (processor));

    for (const auto* parameter : id::all)
        EXPECT_EQ (processor.getParameterValue (parameter), target.getParameterValue (parameter)) << parameter;

    EXPECT_EQ (juce::String ("My Mix"), target.getCurrentPresetName());
    EXPECT_TRUE (target.isCurrentPresetUser());
    EXPECT_TRUE (target.isCurrentPresetModified());
    EXPECT_TRUE (target.isSavedWindowSizeSet());
    EXPECT_EQ (1200.0f, target.getSavedWindowWidth());
    EXPECT_EQ (984.0f, target.getSavedWindowHeight());
    EXPECT_FALSE (target.canUndo());
    EXPECT_FALSE (target.canRedo());
    // Saving the restored target gives the same bytes, so nothing in the chunk is lost or
    // reformatted along the way.
    EXPECT_EQ (stateOf (processor), stateOf (target));
}

TEST_F (StateTest, ChunkWithoutAPresetRestoresTheDefaultName)
{
    TarvelAudioProcessor target;
    target.setCurrentPresetInfo ("Wide 150", false, false);
    // Restoring replaces the name the target had set with the default one from the untouched
    // processor's chunk, and leaves no saved window size.
    restore (target, stateOf (processor));

    EXPECT_EQ (juce::String ("Presets"), target.getCurrentPresetName());
    EXPECT_FALSE (target.isSavedWindowSizeSet());
}

TEST_F (StateTest, MalformedChunksChangeNothing)
{
    const juce::String goodXml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><PARAMETERS><PARAM id=\"width\" value=\"0\"/></PARAMETERS>");

    // As the strictest plug-in validators send them: 1 MiB of random bytes, three times over.
    const auto randomMegabyte = [] (juce::int64 seed)
    {
        // 1 << 20 is 1,048,576 bytes.
        juce::MemoryBlock bytes (1 << 20);
        juce::Random (seed).fillBitsRandomly (bytes.getData(), bytes.getSize());
        return bytes;
    };

    auto randomAfterAHeader = randomMegabyte (4);
    // The first 8 bytes become a valid magic and a length of 1 MiB, so reading gets past the
    // header and meets random text that is 8 bytes shorter than claimed.
    randomAfterAHeader.copyFrom (chunk (chunkMagic, 1 << 20, {}).getData(), 0, 8);

    // Found by fuzzing: the framework's parser read past the end of such text.
    const std::string notUtf8 ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOMETHING uiCurrentPresetName=\"Old\">\xff\xff\xff\xff");
    // The text ends on the lead byte of a two-byte UTF-8 sequence.
    const std::string endsInsideACharacter ("<PARAMETERS uiCurrentPresetName=\"\xc3");
    auto unterminated = chunk (chunkMagic, static_cast<juce::int32> (endsInsideACharacter.size()),
                               endsInsideACharacter.data(), endsInsideACharacter.size());
    // Dropping the last byte removes the zero byte chunk() appended, so nothing terminates the
    // text inside the block.
    unterminated.setSize (unterminated.getSize() - 1);

    // The framework's parser would make an element without children of these, resetting every parameter.
    const juce::String cutInFirstTag ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><PARAMETERS uiCurrentPresetName=\"Mix\"");
    const juce::String attributeTwice ("<PARAMETERS><PARAM id=\"mono\" value=\"1\" id=\"width\" value=\"0\"/></PARAMETERS>");
    const juce::String selfReferringEntity ("<!DOCTYPE a [<!ENTITY e \"&e;\">]><PARAMETERS uiCurrentPresetName=\"&e;\"/>");

    // Most cases break one thing at a time: a length that cannot cover the text (zero, negative,
    // 20 for a 22-character string, 60 for a longer XML), a wrong magic, or a header whose claimed
    // text is absent.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "empty", juce::MemoryBlock() },
        { "only a header", juce::MemoryBlock (chunk (chunkMagic, 10, {}).getData(), 8) },
        { "wrong magic", chunk (0x21324357, static_cast<juce::int32> (goodXml.getNumBytesAsUTF8()), goodXml) },
        { "zero length", chunk (chunkMagic, 0, goodXml) },
        { "negative length", chunk (chunkMagic, -5, goodXml) },
        { "text that is not XML", chunk (chunkMagic, 20, "this is not xml at all") },
        { "XML cut short", chunk (chunkMagic, 60, goodXml) },
        { "random bytes 1", randomMegabyte (1) },
        { "random bytes 2", randomMegabyte (2) },
        { "random bytes 3", randomMegabyte (3) },
        { "random bytes after a valid header", randomAfterAHeader },
        { "text that is not UTF-8", chunk (chunkMagic, static_cast<juce::int32> (notUtf8.size()), notUtf8.data(), notUtf8.size()) },
        { "no zero byte after a character cut short", unterminated },
        { "cut off inside the root's first tag", chunk (chunkMagic, cutInFirstTag.length(), cutInFirstTag) },
        { "an attribute given twice", chunk (chunkMagic, attributeTwice.length(), attributeTwice) },
        { "an entity that refers to itself", chunk (chunkMagic, selfReferringEntity.length(), selfReferringEntity) },
    };

    // A non-default width and one recorded step are in place first, so either a reset to defaults
    // or a cleared history would show in the comparison.
    set (id::width, 42.0f);
    recordOneStep (processor);
    const auto before = stateOf (processor);

    for (const auto& [name, block] : cases)
    {
        SCOPED_TRACE (name);
        restore (processor, block);
        EXPECT_EQ (before, stateOf (processor));
        // A rejected chunk must also keep the history, whereas a valid one empties it.
        EXPECT_TRUE (processor.canUndo());
    }

    // A null pointer with a non-zero size is rejected as well.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (before, stateOf (processor));
}

TEST_F (StateTest, LengthFieldLongerThanTheDataReadsWhatIsThere)
{
    const juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><PARAMETERS><PARAM id=\"width\" value=\"25\"/></PARAMETERS>");
    // The length field claims 100000 bytes while the chunk holds far fewer; the text that is
    // present is applied rather than the chunk being rejected.
    restore (processor, chunk (chunkMagic, 100000, xml));
    EXPECT_EQ (25.0f, processor.getParameterValue (id::width));
}

TEST_F (StateTest, AnyRootElementIsApplied)
{
    const juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<SOMETHING uiCurrentPresetName=\"Old\"><PARAM id=\"balance\" value=\"-40\"/></SOMETHING>");
    // The root is named SOMETHING, not PARAMETERS; its PARAM child and its preset-name attribute
    // are still applied.
    restore (processor, chunk (chunkMagic, static_cast<juce::int32> (xml.getNumBytesAsUTF8()), xml));

    EXPECT_EQ (-40.0f, processor.getParameterValue (id::balance));
    EXPECT_EQ (juce::String ("Old"), processor.getCurrentPresetName());
    // With no uiSavedWindowSizeSet attribute in the text, the flag comes out false.
    EXPECT_FALSE (processor.isSavedWindowSizeSet());
}

TEST_F (StateTest, SavedSizeIsKeptOnlyWhenFlaggedAsSet)
{
    processor.setSavedWindowSize (800.0f, 656.0f);
    const juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<PARAMETERS uiSavedWindowWidth=\"1400\" uiSavedWindowHeight=\"1148\"/>");
    // Width and height are given, but the attribute that marks them as set is absent.
    restore (processor, chunk (chunkMagic, static_cast<juce::int32> (xml.getNumBytesAsUTF8()), xml));

    EXPECT_FALSE (processor.isSavedWindowSizeSet());
    // The width set before the restore stays at 800 rather than taking the 1400 from the text.
    EXPECT_EQ (800.0f, processor.getSavedWindowWidth());
}

TEST_F (StateTest, ParameterValuesThatAreNoNumberTakeTheirDefaults)
{
    setEveryParameterAwayFromItsDefault();
    const juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><PARAMETERS>"
                            "<PARAM id=\"width\" value=\"nan\"/><PARAM id=\"balance\" value=\"inf\"/>"
                            "<PARAM id=\"output\" value=\"-inf\"/><PARAM id=\"monoBassFreq\" value=\"1e39\"/>"
                            "<PARAM id=\"mono\" value=\"NaN\"/><PARAM id=\"power\" value=\"1\"/></PARAMETERS>");
    // length() counts characters, which equals the byte count here because the text is all ASCII.
    restore (processor, chunk (chunkMagic, xml.length(), xml));

    // Each value that is not a finite float falls back to its default: width 100, balance 0,
    // output 0, monoBassFreq 120, mono 0. "1e39" is beyond the largest float (about 3.4e38), so it
    // is treated like inf. Power's "1" is valid and is applied.
    EXPECT_EQ (100.0f, processor.getParameterValue (id::width));
    EXPECT_EQ (0.0f, processor.getParameterValue (id::balance));
    EXPECT_EQ (0.0f, processor.getParameterValue (id::output));
    EXPECT_EQ (120.0f, processor.getParameterValue (id::monoBassFreq));
    EXPECT_EQ (0.0f, processor.getParameterValue (id::mono));

    // The restored defaults must also give finite audio, not only finite parameter values.
    prepare();
    const auto output = process (testsignals::noise (2, blockSize));
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < blockSize; ++n)
            ASSERT_TRUE (std::isfinite (output.getSample (c, n))) << "channel " << c << " sample " << n;
}

TEST_F (StateTest, AwkwardContentSurvivesSaveRestoreSaveByteForByte)
{
    // Markup characters, two- and four-byte UTF-8, surrounding spaces, newline, tab, CR, a control
    // character, and a 20,000-character name (5 characters × 4000).
    const juce::String names[] {
        "<\"Mix\" & 'Co'>",
        juce::String::fromUTF8 ("Caf\xc3\xa9 \xf0\x9f\x8e\xa7"),
        "  padded  ",
        "two\nlines\tand a tab\r",
        juce::String::charToString (1) + "control",
        juce::String::repeatedString ("long ", 4000),
    };

    // Non-default parameter values, so the parameter entries also go through the save and restore.
    set (id::width, 200.0f);
    set (id::monoBassFreq, 40.0f);
    set (id::balance, -100.0f);
    set (id::output, 12.0f);
    // A fractional width and a tiny height must also come back unchanged.
    processor.setSavedWindowSize (1056.5f, 0.001f);

    for (const auto& name : names)
    {
        // Only the first 20 characters go into the trace, so the long name does not flood the
        // output.
        SCOPED_TRACE (name.substring (0, 20));
        processor.setCurrentPresetInfo (name, true, true);
        const auto saved = stateOf (processor);

        TarvelAudioProcessor fresh;
        restore (fresh, saved);
        EXPECT_EQ (name, fresh.getCurrentPresetName());
        // Saving the fresh instance again must give exactly the bytes it was restored from, so
        // escaping survives both ways.
        EXPECT_EQ (saved, stateOf (fresh));
    }
}

TEST_F (StateTest, RestoringTheSameChunkAgainChangesNothingFurther)
{
    // What a host sees: every parameter change the processor reports.
    struct HostView : juce::AudioProcessorListener
    {
        int parameterChanges = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterChanges; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    setEveryParameterAwayFromItsDefault();
    processor.setCurrentPresetInfo ("Mine", true, true);
    processor.setSavedWindowSize (1200.0f, 984.0f);
    const auto saved = stateOf (processor);

    TarvelAudioProcessor target;
    restore (target, saved);
    // After the first restore the target's state already equals the chunk, so the second restore
    // starts from identical values.
    ASSERT_EQ (saved, stateOf (target));

    HostView host;
    target.addListener (&host);
    restore (target, saved);
    target.removeListener (&host);

    EXPECT_EQ (saved, stateOf (target));
    // Restoring values that are already in place reports no parameter change to listeners and
    // records no undo step.
    EXPECT_EQ (0, host.parameterChanges);
    EXPECT_FALSE (target.canUndo());
}

class UndoTest : public ProcessorFixture {};

TEST_F (UndoTest, GestureRecordsOneStepThatUndoesAndRedoes)
{
    processor.beginUndoableChange ("Edit Tarvel");
    set (id::width, 60.0f);
    set (id::width, 50.0f);
    // Both edits fall within one gesture and make one step; undo returns to the value before the
    // gesture (the default 100), not to 60.
    processor.endUndoableChange();

    ASSERT_TRUE (processor.canUndo());
    EXPECT_EQ (juce::String ("Edit Tarvel"), processor.getUndoDescription());

    processor.undo();
    EXPECT_EQ (100.0f, processor.getParameterValue (id::width));
    // Undo also restores the modified mark as it stood before the gesture.
    EXPECT_FALSE (processor.isCurrentPresetModified());
    EXPECT_FALSE (processor.canUndo());
    ASSERT_TRUE (processor.canRedo());

    processor.redo();
    EXPECT_EQ (50.0f, processor.getParameterValue (id::width));
    EXPECT_TRUE (processor.isCurrentPresetModified());
    EXPECT_TRUE (processor.canUndo());
}

TEST_F (UndoTest, GestureThatChangesNothingRecordsNothing)
{
    processor.beginUndoableChange ("Edit Tarvel");
    processor.endUndoableChange();
    // A gesture with no edits records nothing.
    EXPECT_FALSE (processor.canUndo());

    // Back where it started, but the modified mark it set is a change.
    processor.beginUndoableChange ("Edit Tarvel");
    set (id::width, 80.0f);
    set (id::width, 100.0f);
    processor.endUndoableChange();
    EXPECT_TRUE (processor.canUndo());

    // Once already modified, the same round trip is no change at all.
    TarvelAudioProcessor modified;
    modified.setParameterValue (id::output, 1.0f);
    modified.beginUndoableChange ("Edit Tarvel");
    modified.setParameterValue (id::width, 80.0f);
    modified.setParameterValue (id::width, 100.0f);
    modified.endUndoableChange();
    EXPECT_FALSE (modified.canUndo());
}

TEST_F (UndoTest, SecondBeginAndUnmatchedEndAreIgnored)
{
    // An end with no open gesture does nothing.
    processor.endUndoableChange();
    EXPECT_FALSE (processor.canUndo());

    processor.beginUndoableChange ("Edit Tarvel");
    set (id::width, 80.0f);
    // The nested begin is ignored, so both width changes belong to the first gesture and keep its
    // description; the second end has nothing to close.
    processor.beginUndoableChange ("Edit Tarvel Value");
    set (id::width, 70.0f);
    processor.endUndoableChange();
    processor.endUndoableChange();

    EXPECT_EQ (juce::String ("Edit Tarvel"), processor.getUndoDescription());
    processor.undo();
    // One undo returns to 100 and leaves no further step, which shows only one step was recorded.
    EXPECT_EQ (100.0f, processor.getParameterValue (id::width));
    EXPECT_FALSE (processor.canUndo());
}

TEST_F (UndoTest, UndoDuringAGestureDropsTheGesture)
{
    processor.beginUndoableChange ("Edit Tarvel");
    set (id::width, 80.0f);
    processor.endUndoableChange();

    processor.beginUndoableChange ("Edit Tarvel");
    set (id::balance, 30.0f);
    // The undo reverts the recorded width step and drops the open gesture, so the end that follows
    // records nothing and only the redo of the width step remains.
    processor.undo();
    processor.endUndoableChange();

    EXPECT_EQ (100.0f, processor.getParameterValue (id::width));
    EXPECT_FALSE (processor.canUndo());
    EXPECT_TRUE (processor.canRedo());
}

TEST_F (UndoTest, StepsRestoreThePresetIdentityOfTheirTime)
{
    processor.setCurrentPresetInfo ("Before", true, false);
    processor.beginUndoableChange ("Load User Preset");
    set (id::width, 150.0f);
    // A preset identity change inside the gesture is part of the step, so undo brings back the
    // name, user flag and modified flag from when the gesture began.
    processor.setCurrentPresetInfo ("After", false, false);
    processor.endUndoableChange();

    processor.undo();
    EXPECT_EQ (juce::String ("Before"), processor.getCurrentPresetName());
    EXPECT_TRUE (processor.isCurrentPresetUser());
    EXPECT_FALSE (processor.isCurrentPresetModified());

    processor.redo();
    EXPECT_EQ (juce::String ("After"), processor.getCurrentPresetName());
    EXPECT_FALSE (processor.isCurrentPresetUser());
}

TEST_F (UndoTest, RestoringAChunkEmptiesTheHistoryAndCancelsAGesture)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    processor.beginUndoableChange ("Edit Tarvel");
    set (id::width, 80.0f);
    processor.endUndoableChange();
    processor.beginUndoableChange ("Edit Tarvel");
    set (id::width, 70.0f);

    // Restoring mid-gesture cancels the open gesture, so the end that follows finds nothing to
    // close, and the history is empty.
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    processor.endUndoableChange();

    EXPECT_FALSE (processor.canUndo());
    EXPECT_FALSE (processor.canRedo());
    EXPECT_EQ (100.0f, processor.getParameterValue (id::width));
}

TEST_F (UndoTest, ParameterChangesMarkThePresetModifiedExceptWhileApplying)
{
    EXPECT_FALSE (processor.isCurrentPresetModified());
    set (id::output, -1.0f);
    EXPECT_TRUE (processor.isCurrentPresetModified());

    auto tree = processor.createStateTree();
    tree.setProperty ("uiCurrentPresetModified", false, nullptr);
    tree.getChildWithProperty ("id", "width").setProperty ("value", 10.0f, nullptr);
    // applyStateTree applies the edited tree directly, with true passed as its second argument.
    processor.applyStateTree (tree, true);

    EXPECT_EQ (10.0f, processor.getParameterValue (id::width));
    // Changes made while a tree is applied do not set the modified mark, so the tree's own false
    // value stands.
    EXPECT_FALSE (processor.isCurrentPresetModified());

    // An empty tree changes nothing: width stays at 10.
    processor.applyStateTree ({}, true);
    EXPECT_EQ (10.0f, processor.getParameterValue (id::width));
}
