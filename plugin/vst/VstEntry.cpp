// The plug-in's exported entry points: a host calls one of them once per
// instance with its callback and gets the instance's effect record, or null.

#include "plugin/AudioFilterBase.h"
#include "plugin/vst/JuceRuntime.h"
#include "plugin/vst/JuceVSTWrapper.h"
#include "plugin/vst/VstInterface.h"

#include <memory>

namespace
{
vst::AEffect* createEffect(vst::HostCallback host) noexcept
{
    // A host that reports no VST version at all gets no plug-in.
    if (host == nullptr || host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;

    try
    {
        // Keeps JUCE up while the processor is built, before the wrapper
        // takes its own reference.
        const JuceRuntime::Reference juceRuntime;

        // The factory's declared type is JUCE's; the adapter needs this
        // project's processor base behind it.
        std::unique_ptr<juce::AudioProcessor> created(createPluginFilter());
        auto* filter = dynamic_cast<AudioFilterBase*>(created.get());
        if (filter == nullptr)
            return nullptr;
        created.release();
        std::unique_ptr<AudioFilterBase> processor(filter);

        auto* wrapper = new JuceVSTWrapper(host, std::move(processor));
        return wrapper->getAEffect();
    }
    catch (...)
    {
        return nullptr;
    }
}
} // namespace

extern "C"
{
    __attribute__((visibility("default"))) vst::AEffect* VSTPluginMain(vst::HostCallback host)
    {
        return createEffect(host);
    }

    // Older Linux hosts look the entry point up as "main".
    __attribute__((visibility("default"))) vst::AEffect*
    legacyMainEntry(vst::HostCallback host) asm("main");
    vst::AEffect* legacyMainEntry(vst::HostCallback host)
    {
        return createEffect(host);
    }
}
