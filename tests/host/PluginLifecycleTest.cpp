// Loading and unloading the binary the way a host does: JUCE comes up with
// the first instance and goes with the last, leaving no thread or open file
// behind. Process-wide counts, so this runs in an executable of its own.

#include "HostTestSupport.h"

#include <dirent.h>
#include <dlfcn.h>

#include <string>
#include <thread>

namespace
{
using namespace hosttest;

// Counts the threads and open file descriptors of the process before the plug-in is loaded and
// expects the same counts once it has been unloaded. The tests that measure take the first count
// outside an inner block, and the end of that block destroys the instances and the library before
// the second count. The counts come from listing directories under /proc, where names starting
// with a dot are skipped and a directory that cannot be opened counts as 0. The last test measures
// nothing and calls the binary's entry functions directly.
int entriesIn(const char* directory)
{
    int count = 0;
    if (DIR* dir = opendir(directory))
    {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(dir);
    }
    return count;
}

// Constructing one is the measurement: the member initialisers do the counting, so an object holds
// the numbers of the moment it was created.
struct ProcessCounts
{
    int threads = entriesIn("/proc/self/task");
    // Counted while the directory is open, which adds the same one every time.
    int openFiles = entriesIn("/proc/self/fd");

    // Compares both members, so a leftover thread and a leftover file each fail the test.
    bool operator==(const ProcessCounts&) const = default;
};

// Lets GoogleTest print readable numbers when a comparison fails. It has to stay in the namespace
// of ProcessCounts to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const ProcessCounts& counts)
{
    return out << counts.threads << " threads, " << counts.openFiles << " open files";
}

// Takes an instance through one short session: start, an edit, a bank chunk, one block of the
// announced size, suspend. The results are dropped because the callers care about what is left
// behind, and closing the instance stays with them.
void exercise(ovhost::PluginInstance& instance)
{
    instance.start(44100.0f, 256);
    instance.setParameter(2, 0.7f);
    instance.getChunk(false);
    StereoBlock block(256);
    fillTestSignal(block.inL, block.inR);
    instance.process(block.inputs, block.outputs, 256);
    instance.suspend();
}

TEST(PluginLifecycle, NothingIsLeftAfterTheLastCloseAndUnload)
{
    const ProcessCounts before;
    {
        // Declared before the instances so that it is destroyed after them; closing an instance
        // runs code from this library.
        ovhost::PluginLibrary library(pluginPath);
        auto first = ovhost::PluginInstance::create(library);
        auto second = ovhost::PluginInstance::create(library);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        exercise(*first);
        exercise(*second);

        // Closing the first instance must not take down what the second still shares with it.
        first.reset();
        EXPECT_EQ(second->text(vst::effGetVendorString), "Orvane");
        second.reset();
    }
    EXPECT_EQ(settledCount([] { return ProcessCounts(); }, before), before);
}

TEST(PluginLifecycle, InstancesOpenedAndClosedOnDifferentThreads)
{
    const ProcessCounts before;
    {
        ovhost::PluginLibrary library(pluginPath);
        std::unique_ptr<ovhost::PluginInstance> a, b;
        // Every thread is joined before the next step, so no two calls overlap. What varies is the
        // thread that opens or closes, not the timing.
        std::thread([&] { a = ovhost::PluginInstance::create(library); }).join();
        std::thread([&] { b = ovhost::PluginInstance::create(library); }).join();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        exercise(*a);
        std::thread([&] { a.reset(); }).join();
        exercise(*b);
        std::thread([&] { b.reset(); }).join();
    }
    EXPECT_EQ(settledCount([] { return ProcessCounts(); }, before), before);
}

TEST(PluginLifecycle, APluginCanComeBackAfterItsLastInstanceWentAway)
{
    const ProcessCounts before;
    {
        ovhost::PluginLibrary library(pluginPath);
        // The library stays loaded while the instance count goes from zero to one and back three
        // times. The loop after this block unloads the library in each round as well.
        for (int round = 0; round < 3; ++round)
        {
            auto instance = ovhost::PluginInstance::create(library);
            ASSERT_NE(instance, nullptr) << round;
            exercise(*instance);
        }
    }
    for (int round = 0; round < 2; ++round)
    {
        ovhost::PluginLibrary library(pluginPath);
        auto instance = ovhost::PluginInstance::create(library);
        ASSERT_NE(instance, nullptr) << round;
        exercise(*instance);
    }
    EXPECT_EQ(settledCount([] { return ProcessCounts(); }, before), before);
}

TEST(PluginLifecycle, AHostWithoutAVstVersionGetsNoPlugin)
{
    const ProcessCounts before;
    {
        ovhost::PluginLibrary library(pluginPath);
        // Only the version differs from the default settings. The thread count is checked while
        // the library is still loaded, the full counts after it has gone.
        ovhost::HostSettings versionless;
        versionless.vstVersion = 0;
        EXPECT_EQ(ovhost::PluginInstance::create(library, versionless), nullptr);
        // Nothing was started for it.
        EXPECT_EQ(settledCount([] { return ProcessCounts().threads; }, before.threads),
                  before.threads);
    }
    EXPECT_EQ(settledCount([] { return ProcessCounts(); }, before), before);
}

TEST(PluginLifecycle, BothEntryPointsGiveAWorkingInstance)
{
    ovhost::PluginLibrary library(pluginPath);
    for (const char* name : {"VSTPluginMain", "main"})
    {
        // RTLD_NOLOAD yields a handle only if the library is already in memory, so both names are
        // looked up in the copy loaded above. It still adds a reference, which the dlclose at the
        // end of the round gives back.
        auto* handle = dlopen(pluginPath, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        ASSERT_NE(handle, nullptr);
        auto entry = reinterpret_cast<vst::EntryProc>(dlsym(handle, name));
        ASSERT_NE(entry, nullptr) << name;
        // A lambda without captures converts to the plain function pointer the entry expects. It
        // must answer the version query with a nonzero number, since a host that reports 0 gets no
        // plug-in, and it answers 0 to everything else.
        vst::AEffect* effect = entry([](vst::AEffect*, std::int32_t opcode, std::int32_t,
                                        std::intptr_t, void*, float) -> std::intptr_t
                                     { return opcode == vst::audioMasterVersion ? 2400 : 0; });
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_EQ(effect->uniqueID, 0x7A513237) << name;
        // The record must not be used after effClose has answered.
        EXPECT_EQ(effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f), 1) << name;
        dlclose(handle);
    }
}
} // namespace
