#pragma once

// What the panel's tests share: a real processor with a recording host and
// an editor on it, typed access to the editor's children by their place in
// the component tree, and message delivery until the panel is quiet.

#include "editor/DemoEditorComponent.h"
#include "editor/EditorLayout.h"
#include "editor/ValueBar.h"
#include "plugin/DemoJuceFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace paneltest
{
using EditorLayout::Child;

// One setParameterNotifyingHost as the host adapter receives it.
struct Sent
{
    int index;
    float value;

    bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Sent& sent)
{
    return out << "{" << sent.index << ", " << sent.value << "}";
}

// Stands in for the host adapter: records what the editor sends and, when
// forwarding, sets it on the processor as the adapter does (which then
// broadcasts its change message).
class RecordingHost final : public AudioFilterBase::FilterNativeCallbacks
{
public:
    RecordingHost(DemoJuceFilter& processor, bool forwardToProcessor)
        : filter(processor), forward(forwardToProcessor)
    {
    }

    void informHostOfParameterChange(int index, float newValue) override
    {
        sent.push_back({index, newValue});
        if (forward)
            filter.setParameter(index, newValue);
    }

    std::vector<Sent> sent;

private:
    DemoJuceFilter& filter;
    bool forward;
};

// Delivers everything posted so far, and what that posts in turn, for the
// given number of rounds: a marker posted now arrives after all of it.
inline void deliverPendingMessages(int rounds = 4)
{
    for (int round = 0; round < rounds; ++round)
    {
        auto delivered = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([delivered] { *delivered = true; });
        for (int attempt = 0; attempt < 1000 && !*delivered; ++attempt)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        ASSERT_TRUE(*delivered) << "the message loop did not run";
    }
}

// A processor (prepared before the editor exists), its recording host and
// the editor.
struct Panel
{
    explicit Panel(const std::function<void(DemoJuceFilter&)>& prepare = {},
                   bool forwardToProcessor = true)
        : filter(std::make_unique<DemoJuceFilter>()), host(*filter, forwardToProcessor)
    {
        if (prepare)
            prepare(*filter);
        filter->setHostCallbacks(&host);
        editor = std::make_unique<DemoEditorComponent>(*filter);
    }

    ~Panel()
    {
        editor.reset();
        filter->setHostCallbacks(nullptr);
    }

    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    juce::Component& childAt(Child child) const
    {
        auto* component = editor->getChildComponent(EditorLayout::indexOf(child));
        if (component == nullptr)
            throw std::runtime_error("the editor has no child at index " +
                                     std::to_string(EditorLayout::indexOf(child)));
        return *component;
    }

    template <typename ChildClass>
    ChildClass& child(Child which) const
    {
        auto* typed = dynamic_cast<ChildClass*>(&childAt(which));
        if (typed == nullptr)
            throw std::runtime_error("the editor's child " +
                                     std::to_string(EditorLayout::indexOf(which)) +
                                     " is not of the expected class");
        return *typed;
    }

    kGUISliderText& bar(Child which) const { return child<kGUISliderText>(which); }

    juce::String labelText(Child which) const { return bar(which).getLabelText(false); }

    std::unique_ptr<DemoJuceFilter> filter;
    RecordingHost host;
    std::unique_ptr<DemoEditorComponent> editor;
};

// The label a bar shows its value in, by its name.
inline juce::Label* valueLabelOf(juce::Component& bar)
{
    for (auto* child : bar.getChildren())
        if (child->getName() == "valueLabel")
            return dynamic_cast<juce::Label*>(child);
    return nullptr;
}

inline std::function<void(DemoJuceFilter&)> withParameter(int index, float value)
{
    return [index, value](DemoJuceFilter& processor) { processor.setParameter(index, value); };
}

} // namespace paneltest
