// Measures the DSP cost of one LV2 plug-in per stereo frame, the way lv2bench does, but as a host
// that also offers the features a JUCE plug-in requires (options with the block length, bounded
// block length) and feeds separate noise to each audio input instead of one silent buffer.
// With -i, several instances (each with ports of its own) take turns block by block, as the
// tracks of a session do, so that each block starts with what the others left in the caches;
// with -e, the harness writes that much memory of its own before each run (the work of the
// host's other tracks and of other processes) and times the runs alone.
//
// Usage: lv2-frame-bench [-b BLOCK] [-n FRAMES] [-r REPETITIONS] [-i INSTANCES] [-e KILOBYTES] PLUGIN_URI
// Prints "MEDIAN_NS MIN_NS MAX_NS URI" (nanoseconds of the audio thread's CPU time per frame
// and instance), or "refused REASON URI" with exit status 2 when the plug-in cannot run here.

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

// atomCapacity is the byte size of each atom buffer, in and out, and is also the sequence size
// offered in the options. warmUpBlocks rounds run untimed before the measured ones.
enum { atomCapacity = 1 << 16, warmUpBlocks = 32 };

// The one URID map behind both map and unmap. URID n is the string at index n - 1, so 0 is never
// handed out, as LV2 reserves it.
typedef struct
{
    char** uris;
    uint32_t count;
} UriTable;

// A linear search, then an appended copy, so the same URI always yields the same URID. The first
// new URI gets 1, the next gets 2.
static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    UriTable* table = (UriTable*) handle;

    for (uint32_t i = 0; i < table->count; ++i)
        if (strcmp (table->uris[i], uri) == 0)
            return i + 1;

    table->uris = (char**) realloc (table->uris, (table->count + 1) * sizeof (char*));
    table->uris[table->count] = strdup (uri);
    return ++table->count;
}

// Returns NULL for 0 and for any id not yet handed out.
static const char* unmapUri (LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    const UriTable* table = (const UriTable*) handle;
    return (urid > 0 && urid <= table->count) ? table->uris[urid - 1] : NULL;
}

// This is the CPU time of the calling thread only, so sleeps, preemption and other threads are
// left out.
static double threadCpuSeconds (void)
{
    struct timespec now;
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

// A three-way result without subtraction, which for doubles would need a cast to int and could
// lose the sign of small differences.
static int compareDoubles (const void* a, const void* b)
{
    const double x = *(const double*) a, y = *(const double*) b;
    return (x > y) - (x < y);
}

// A xorshift generator whose seed differs per buffer, so each input gets its own noise. The 32-bit
// state divided by 2^32 falls between 0 and 1, then is shifted to about -0.5 to 0.5.
static void fillWithNoise (float* buffer, uint32_t length, uint32_t seed)
{
    uint32_t state = seed * 2654435761u + 1u;

    for (uint32_t n = 0; n < length; ++n)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        buffer[n] = (float) state / 4294967296.0f - 0.5f;
    }
}

// Prints, for example, "refused requires:FEATURE URI" when a detail is given and "refused
// not-installed URI" when none is. The return value is the exit status 2 that main passes on.
static int refuse (const char* reason, const char* detail, const char* uri)
{
    printf ("refused %s%s%s %s\n", reason, detail != NULL ? ":" : "", detail != NULL ? detail : "", uri);
    return 2;
}

// This has to run before every run call. The input becomes an empty sequence, a body with no
// events. The output announces the whole buffer minus its header as writable space, since the
// plug-in overwrites the output atom's size and type each run.
static void resetSequences (LV2_Atom_Sequence* input, LV2_Atom_Sequence* output, LV2_URID sequenceType, LV2_URID chunkType)
{
    input->atom.size = sizeof (LV2_Atom_Sequence_Body);
    input->atom.type = sequenceType;
    output->atom.size = atomCapacity - sizeof (LV2_Atom);
    output->atom.type = chunkType;
}

// controls and audio are indexed by port number. Audio entries stay NULL for ports that are not
// audio, so freeing every entry is harmless.
typedef struct
{
    LilvInstance* instance;
    float* controls;
    float** audio;
    LV2_Atom_Sequence* atomInput;
    LV2_Atom_Sequence* atomOutput;
} Instance;

/* What other work leaves in the caches: the host's other tracks and the machine's other
   processes. Writes every cache line of the given memory. */
static void evictCaches (unsigned char* memory, size_t bytes)
{
    // One byte every 64 touches each line when cache lines are 64 bytes.
    for (size_t n = 0; n < bytes; n += 64)
        memory[n] += 1;
}

/* One block of every instance, in turn; returns the CPU seconds the instances' runs took. With
   memory to evict, each run starts after the caches have been filled with it (and only the runs
   are timed, one by one). */
static double runBlock (Instance* instances, uint32_t numInstances, uint32_t blockSize, LV2_URID sequenceType,
                        LV2_URID chunkType, unsigned char* evict, size_t evictBytes)
{
    // Without eviction, start is taken once and the loop is timed whole, atom resets included.
    // With eviction, start is taken again after each eviction, so only the runs add to spent.
    double spent = 0.0, start = threadCpuSeconds();

    for (uint32_t i = 0; i < numInstances; ++i)
    {
        resetSequences (instances[i].atomInput, instances[i].atomOutput, sequenceType, chunkType);

        if (evictBytes > 0)
        {
            evictCaches (evict, evictBytes);
            start = threadCpuSeconds();
        }

        lilv_instance_run (instances[i].instance, blockSize);

        if (evictBytes > 0)
            spent += threadCpuSeconds() - start;
    }

    return evictBytes > 0 ? spent : threadCpuSeconds() - start;
}

int main (int argc, char** argv)
{
    // 491520 frames are 960 blocks of 512, or 10.24 s at 48 kHz. Seven repetitions put the median
    // at index 3.
    uint32_t blockSize = 512, frames = 491520, repetitions = 7, numInstances = 1, evictKilobytes = 0;
    const char* pluginUri = NULL;

    for (int a = 1; a < argc; ++a)
    {
        // atoi gives 0 for text that is not a number, which the check below rejects for -b, -r and
        // -i. For -e, 0 means no eviction.
        if (strcmp (argv[a], "-b") == 0 && a + 1 < argc)
            blockSize = (uint32_t) atoi (argv[++a]);
        else if (strcmp (argv[a], "-n") == 0 && a + 1 < argc)
            frames = (uint32_t) atoi (argv[++a]);
        else if (strcmp (argv[a], "-r") == 0 && a + 1 < argc)
            repetitions = (uint32_t) atoi (argv[++a]);
        else if (strcmp (argv[a], "-i") == 0 && a + 1 < argc)
            numInstances = (uint32_t) atoi (argv[++a]);
        else if (strcmp (argv[a], "-e") == 0 && a + 1 < argc)
            evictKilobytes = (uint32_t) atoi (argv[++a]);
        else if (argv[a][0] != '-' && pluginUri == NULL)
            pluginUri = argv[a];
        else
        {
            // An unknown option, a second URI or a flag without its value clears the URI, so the
            // usage text is printed.
            pluginUri = NULL;
            break;
        }
    }

    // frames below blockSize would give zero blocks to time.
    if (pluginUri == NULL || blockSize == 0 || frames < blockSize || repetitions == 0 || numInstances == 0)
    {
        fprintf (stderr, "usage: lv2-frame-bench [-b BLOCK] [-n FRAMES] [-r REPETITIONS] [-i INSTANCES] [-e KILOBYTES] PLUGIN_URI\n");
        return 1;
    }

    // Frames beyond whole blocks are dropped: 1000 frames at block 512 run one block.
    const uint32_t blocks = frames / blockSize;
    const double sampleRate = 48000.0;

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all (world);

    LilvNode* uriNode = lilv_new_uri (world, pluginUri);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uriNode);
    lilv_node_free (uriNode);

    if (plugin == NULL)
        return refuse ("not-installed", NULL, pluginUri);

    UriTable table = { NULL, 0 };
    LV2_URID_Map map = { &table, mapUri };
    LV2_URID_Unmap unmap = { &table, unmapUri };

    // The options point at these values, so they must outlive the instances. All three
    // block-length options share one value, so the plug-in sees fixed-size blocks.
    const int32_t blockLength = (int32_t) blockSize, sequenceSize = atomCapacity;
    const float rate = (float) sampleRate;
    const LV2_URID intType = mapUri (&table, LV2_ATOM__Int);
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, mapUri (&table, LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (&table, LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (&table, LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (&table, LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), intType, &sequenceSize },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (&table, LV2_PARAMETERS__sampleRate), sizeof (float), mapUri (&table, LV2_ATOM__Float), &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL },
    };

    const LV2_Feature mapFeature = { LV2_URID__map, &map };
    const LV2_Feature unmapFeature = { LV2_URID__unmap, &unmap };
    const LV2_Feature optionsFeature = { LV2_OPTIONS__options, (void*) options };
    // Bounded block length carries no data. Offering it tells the plug-in that blocks never exceed
    // the maximum.
    const LV2_Feature boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, NULL };
    const LV2_Feature* features[] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, NULL };

    // Each required feature must match an offered URI, or the plug-in is refused with that feature
    // named.
    LilvNodes* required = lilv_plugin_get_required_features (plugin);
    LILV_FOREACH (nodes, i, required)
    {
        const char* feature = lilv_node_as_uri (lilv_nodes_get (required, i));
        int offered = 0;

        for (const LV2_Feature** f = features; *f != NULL; ++f)
            offered |= strcmp ((*f)->URI, feature) == 0;

        if (! offered)
            return refuse ("requires", feature, pluginUri);
    }
    lilv_nodes_free (required);

    LilvNode* audioPort = lilv_new_uri (world, LV2_CORE__AudioPort);
    LilvNode* controlPort = lilv_new_uri (world, LV2_CORE__ControlPort);
    LilvNode* atomPort = lilv_new_uri (world, LV2_ATOM__AtomPort);
    LilvNode* inputPort = lilv_new_uri (world, LV2_CORE__InputPort);
    LilvNode* optionalConnection = lilv_new_uri (world, LV2_CORE__connectionOptional);

    const uint32_t numPorts = lilv_plugin_get_num_ports (plugin);
    // The isnan checks below handle ports without a minimum or default.
    float* minimums = (float*) calloc (numPorts, sizeof (float));
    float* maximums = (float*) calloc (numPorts, sizeof (float));
    float* defaults = (float*) calloc (numPorts, sizeof (float));
    lilv_plugin_get_port_ranges_float (plugin, minimums, maximums, defaults);

    const LV2_URID sequenceType = mapUri (&table, LV2_ATOM__Sequence);
    const LV2_URID chunkType = mapUri (&table, LV2_ATOM__Chunk);
    Instance* instances = (Instance*) calloc (numInstances, sizeof (Instance));

    for (uint32_t i = 0; i < numInstances; ++i)
    {
        Instance* self = &instances[i];
        // Every instance gets the same features, so all of them share the one URID table.
        self->instance = lilv_plugin_instantiate (plugin, sampleRate, features);
        if (self->instance == NULL)
            return refuse ("instantiation-failed", NULL, pluginUri);

        self->controls = (float*) calloc (numPorts, sizeof (float));
        self->audio = (float**) calloc (numPorts, sizeof (float*));
        self->atomInput = (LV2_Atom_Sequence*) calloc (1, atomCapacity);
        self->atomOutput = (LV2_Atom_Sequence*) calloc (1, atomCapacity);
        uint32_t audioInputs = 0;

        for (uint32_t index = 0; index < numPorts; ++index)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (plugin, index);
            const int isInput = lilv_port_is_a (plugin, port, inputPort);

            if (lilv_port_is_a (plugin, port, controlPort))
            {
                // The control starts at its default, else its minimum, else 0.
                self->controls[index] = isnan (defaults[index]) ? (isnan (minimums[index]) ? 0.0f : minimums[index])
                                                                : defaults[index];
                lilv_instance_connect_port (self->instance, index, &self->controls[index]);
            }
            else if (lilv_port_is_a (plugin, port, audioPort))
            {
                // Each audio port has a block-sized buffer of its own. Inputs are filled once and
                // never refilled, so every run reads the same block.
                self->audio[index] = (float*) calloc (blockSize, sizeof (float));

                // The seed is the input's number plus twice the instance index. Instance 0 gets 1
                // and 2, instance 1 gets 3 and 4, so no two stereo inputs share noise.
                if (isInput)
                    fillWithNoise (self->audio[index], blockSize, ++audioInputs + 2 * i);

                lilv_instance_connect_port (self->instance, index, self->audio[index]);
            }
            else if (lilv_port_is_a (plugin, port, atomPort))
            {
                // All atom inputs of an instance share one buffer, and all its atom outputs share
                // another.
                lilv_instance_connect_port (self->instance, index, isInput ? self->atomInput : self->atomOutput);
            }
            else if (lilv_port_has_property (plugin, port, optionalConnection))
            {
                // A port of any other kind may stay unconnected only if it is declared
                // connection-optional.
                lilv_instance_connect_port (self->instance, index, NULL);
            }
            else
            {
                return refuse ("unsupported-port", lilv_node_as_string (lilv_port_get_symbol (plugin, port)), pluginUri);
            }
        }

        lilv_instance_activate (self->instance);
    }

    const size_t evictBytes = (size_t) evictKilobytes * 1024;
    // At least one byte is allocated even when nothing is to be evicted, and it is touched only
    // when evictBytes is nonzero.
    unsigned char* evict = (unsigned char*) calloc (evictBytes > 0 ? evictBytes : 1, 1);

    // Warm-up rounds take the same path, eviction included, and their time is discarded.
    for (uint32_t b = 0; b < warmUpBlocks; ++b)
        runBlock (instances, numInstances, blockSize, sequenceType, chunkType, evict, evictBytes);

    double* nanosecondsPerFrame = (double*) calloc (repetitions, sizeof (double));

    for (uint32_t r = 0; r < repetitions; ++r)
    {
        double spent = 0.0;

        for (uint32_t b = 0; b < blocks; ++b)
            spent += runBlock (instances, numInstances, blockSize, sequenceType, chunkType, evict, evictBytes);

        // This is per frame and per instance. For example, 0.05 s over 960 blocks of 512 with 2
        // instances gives 1e9 × 0.05 / 983040 ≈ 50.9 ns.
        nanosecondsPerFrame[r] = 1.0e9 * spent / ((double) blocks * blockSize * numInstances);
    }

    for (uint32_t i = 0; i < numInstances; ++i)
    {
        // Each instance is deactivated before it is freed, undoing the activate call above.
        lilv_instance_deactivate (instances[i].instance);
        lilv_instance_free (instances[i].instance);

        for (uint32_t index = 0; index < numPorts; ++index)
            free (instances[i].audio[index]);

        free (instances[i].audio);
        free (instances[i].controls);
        free (instances[i].atomOutput);
        free (instances[i].atomInput);
    }

    // After sorting, index repetitions / 2 is the median for odd counts and the upper middle for
    // even counts. Seven runs give index 3, four give index 2.
    qsort (nanosecondsPerFrame, repetitions, sizeof (double), compareDoubles);
    printf ("%.3f %.3f %.3f %s\n", nanosecondsPerFrame[repetitions / 2], nanosecondsPerFrame[0],
            nanosecondsPerFrame[repetitions - 1], pluginUri);

    free (nanosecondsPerFrame);
    free (evict);
    free (instances);
    free (defaults);
    free (maximums);
    free (minimums);
    lilv_node_free (optionalConnection);
    lilv_node_free (inputPort);
    lilv_node_free (atomPort);
    lilv_node_free (controlPort);
    lilv_node_free (audioPort);
    lilv_world_free (world);

    for (uint32_t i = 0; i < table.count; ++i)
        free (table.uris[i]);

    free (table.uris);
    return 0;
}
