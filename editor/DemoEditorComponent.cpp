/*
 * Builds the plug-in's panel from constant tables and keeps its controls in step with the filter's
 * parameters. Construction creates the children in table order, each starting from the filter's
 * current values or from bars already built. A user's action goes from the control to the host
 * through setParameterNotifyingHost, and a moved bar then redraws the pictures that follow it. A
 * change message from the filter takes the other way: all parameters are copied under the callback
 * lock, then written to switches, bars and pictures. The filter is listened to only while all
 * children exist.
 */
#include "editor/DemoEditorComponent.h"

#include "editor/EditorLayout.h"
#include "editor/EditorLookAndFeel.h"
#include "editor/ImageSwitches.h"
#include "editor/InfoOverlay.h"
#include "editor/ListenerMarker.h"
#include "editor/PanelBackground.h"
#include "editor/ParameterPictures.h"
#include "editor/ValueBar.h"
#include "plugin/DemoJuceFilter.h"
#include "plugin/Parameters.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>

using EditorLayout::Child;
using EditorLayout::Listens;
using EditorLayout::percentScale;
using EditorLayout::Shown;
using EditorLayout::volumeScale;

// Holds no state: the tables are constants and the functions are static and take the editor they
// work on. A new bar needs a slot, a row in bars and its parameter in both updateReadOrder and
// barUpdateOrder, because barFor falls back to the first row for one it cannot find.
struct DemoEditorComponent::Binding
{
    using Editor = DemoEditorComponent;

    // Every child's member, in creation (z) order.
    template <typename ChildClass>
    struct Slot
    {
        // A pointer to member lets a constant table name a field before any editor exists;
        // createChild stores the new child through it.
        ChildClass* Editor::*member;
        Child child;
    };

    // A tuple, since the slots differ in type. The order matters twice: later children lie in
    // front of earlier ones, so the overlay covers the pictures, and the pictures must follow the
    // bars, whose values they read while being set up.
    static constexpr auto slots = std::tuple{
        Slot<kGUIDuskfieldBg>{&Editor::backgroundPicture, Child::background},
        Slot<kGUIReverbPower>{&Editor::powerSwitch, Child::powerSwitch},
        Slot<kGUIReverbInputSelect>{&Editor::leftInputSwitch, Child::leftInputSwitch},
        Slot<kGUIReverbInputSelect>{&Editor::rightInputSwitch, Child::rightInputSwitch},
        Slot<kGUIReverbInputStereoSelect>{&Editor::stereoInputSwitch, Child::stereoInputSwitch},
        Slot<kGUISliderText>{&Editor::earlySizeBar, Child::earlySizeBar},
        Slot<kGUISliderText>{&Editor::lateSizeBar, Child::lateSizeBar},
        Slot<kGUISliderText>{&Editor::diffusionBar, Child::diffusionBar},
        Slot<kGUISliderText>{&Editor::decayBar, Child::decayBar},
        Slot<kGUISliderText>{&Editor::listenerBar, Child::listenerBar},
        Slot<kGUISliderText>{&Editor::dryWetBar, Child::dryWetBar},
        Slot<kGUISliderText>{&Editor::volumeBar, Child::volumeBar},
        Slot<kGUIEarlyDiffusions>{&Editor::earlyPicture, Child::earlyPicture},
        Slot<kGUIEarlyDiffusions>{&Editor::latePicture, Child::latePicture},
        Slot<kGUILateDecay>{&Editor::decayPicture, Child::decayPicture},
        Slot<kGUIListenerVX>{&Editor::listenerMarker, Child::listenerMarker},
        Slot<kGUILimiterLPF>{&Editor::dryWetPicture, Child::dryWetPicture},
        Slot<kGUIReverbVXInfo>{&Editor::infoOverlay, Child::infoOverlay},
        Slot<kGUIInfoButton>{&Editor::infoButton, Child::infoButton},
        Slot<kGUIPluginVersion>{&Editor::versionLabel, Child::versionLabel},
    };
    // Stops the build when a child is added to the layout without a slot here. It compares counts
    // only, so each Child must be listed exactly once.
    static_assert(std::tuple_size_v<decltype(slots)> == EditorLayout::numChildren);

    // A picture input that follows a bar's value: the picture, and how the
    // bar's value is given to it.
    struct Feed
    {
        // Lets a newly built picture find the feeds meant for it; applyFeeds goes by the bar and
        // does not look at this.
        Child picture;
        // A plain function pointer, which a lambda without captures converts to, so that feeds can
        // be compile-time constants. It dereferences the picture's member, so the picture must
        // exist when it is called.
        void (*apply)(Editor& editor, double value);
    };

    static constexpr Feed earlyLength{Child::earlyPicture, [](Editor& editor, double value)
                                      { editor.earlyPicture->setLength(value); }};
    static constexpr Feed lateLength{Child::latePicture, [](Editor& editor, double value)
                                     { editor.latePicture->setLength(value); }};
    // Diffusion is the one bar with two feeds: its value sets the density of both the early and
    // the late picture.
    static constexpr Feed earlyDensity{Child::earlyPicture, [](Editor& editor, double value)
                                       { editor.earlyPicture->setDensity(value); }};
    static constexpr Feed lateDensity{Child::latePicture, [](Editor& editor, double value)
                                      { editor.latePicture->setDensity(value); }};
    static constexpr Feed decay{Child::decayPicture, [](Editor& editor, double value)
                                { editor.decayPicture->setDecay(value); }};
    static constexpr Feed listenerPosition{Child::listenerMarker, [](Editor& editor, double value) {
                                               editor.listenerMarker->setMarkerValue(value, false);
                                           }};
    static constexpr Feed dryWetLevel{Child::dryWetPicture, [](Editor& editor, double value)
                                      { editor.dryWetPicture->setLevel(value); }};

    struct BarBinding
    {
        kGUISliderText* Editor::*bar;
        ParameterIndex parameter;
        EditorLayout::BarScale scale;
        // Entries left out of a row are null, as both are for the volume bar, so each loop over
        // the feeds has to test for null.
        std::array<const Feed*, 2> feeds; // in the order they are set; null for none
    };

    // In creation order, which is also the order the constructor reads them.
    // clang-format off
    static constexpr std::array<BarBinding, 7> bars{{
        {&Editor::earlySizeBar, earlySizeParam, percentScale, {&earlyLength}},
        {&Editor::lateSizeBar,  lateSizeParam,  percentScale, {&lateLength}},
        {&Editor::diffusionBar, diffusionParam, percentScale, {&earlyDensity,
                                                               &lateDensity}},
        {&Editor::decayBar,     decayParam,     percentScale, {&decay}},
        {&Editor::listenerBar,  listenerParam,  percentScale, {&listenerPosition}},
        {&Editor::dryWetBar,    dryWetParam,    percentScale, {&dryWetLevel}},
        {&Editor::volumeBar,    volumeParam,    volumeScale,  {}},
    }};
    // clang-format on

    template <typename SwitchClass>
    struct SwitchBinding
    {
        SwitchClass* Editor::*control;
        ParameterIndex parameter;
    };

    // In creation order, which is also the order an update sets them.
    static constexpr auto switches = std::tuple{
        SwitchBinding<kGUIReverbPower>{&Editor::powerSwitch, onOffParam},
        SwitchBinding<kGUIReverbInputSelect>{&Editor::leftInputSwitch, leftOnOffParam},
        SwitchBinding<kGUIReverbInputSelect>{&Editor::rightInputSwitch, rightOnOffParam},
        SwitchBinding<kGUIReverbInputStereoSelect>{&Editor::stereoInputSwitch, stereoOnOffParam},
    };

    // An update reads everything first, under the processor's lock, in
    // this order...
    static constexpr std::array<ParameterIndex, numParameters> updateReadOrder{
        onOffParam,     leftOnOffParam, rightOnOffParam, stereoOnOffParam,
        earlySizeParam, lateSizeParam,  decayParam,      diffusionParam,
        listenerParam,  dryWetParam,    volumeParam,
    };

    // ...then sets the switches, then the bars in this order.
    static constexpr std::array<ParameterIndex, 7> barUpdateOrder{
        earlySizeParam, lateSizeParam, decayParam,  diffusionParam,
        dryWetParam,    listenerParam, volumeParam,
    };

    // The input switches: exactly one is on after a click on any of them.
    // Their values are set in group order; the parameters are sent in the
    // clicked switch's order, the selected one last.
    static constexpr std::array<ParameterIndex, 3> inputGroup{leftOnOffParam, rightOnOffParam,
                                                              stereoOnOffParam};

    struct InputChoice
    {
        // Also the last entry of sendOrder.
        ParameterIndex selected;
        std::array<ParameterIndex, 3> sendOrder;
    };

    // Sending the two switched-off inputs first means the sequence never has two inputs on,
    // provided it began with at most one. With left on, a click on right sends stereo 0, left 0,
    // right 1.
    static constexpr std::array<InputChoice, 3> inputChoices{{
        {leftOnOffParam, {rightOnOffParam, stereoOnOffParam, leftOnOffParam}},
        {rightOnOffParam, {stereoOnOffParam, leftOnOffParam, rightOnOffParam}},
        {stereoOnOffParam, {leftOnOffParam, rightOnOffParam, stereoOnOffParam}},
    }};

    // Construction ------------------------------------------------------

    static void createChildren(Editor& editor)
    {
        // The comma fold runs strictly from left to right, which is what makes the table's order
        // the creation order.
        std::apply([&editor](const auto&... slot) { (createChild(editor, slot), ...); }, slots);
    }

    template <typename ChildClass>
    static void createChild(Editor& editor, const Slot<ChildClass>& slot)
    {
        const auto& place = EditorLayout::placeOf(slot.child);
        auto* child = new ChildClass(); // the component tree owns it once it is added
        // Stored before configure runs, because barFor recognises a bar by comparing it with this
        // member and the feeds reach their picture through it.
        editor.*slot.member = child;
        if (place.shown == Shown::visible)
            editor.addAndMakeVisible(child);
        else
            editor.addChildComponent(child);
        listenTo(editor, *child, place.listens);
        // The panel works with the mouse. A focused child (JUCE's buttons
        // take the focus when pressed) would get the keyboard focus back
        // from JUCE whenever the window regains it, away from a bar's open
        // text field, the one thing on the panel that takes keys.
        child->setWantsKeyboardFocus(false);
        // The bounds are in place before a hiddenThenVisible child is shown, and both come before
        // the child's own setup.
        child->setBounds(place.bounds.x, place.bounds.y, place.bounds.width, place.bounds.height);
        if (place.shown == Shown::hidden)
            child->setVisible(false);
        else if (place.shown == Shown::hiddenThenVisible)
            child->setVisible(true);
        // Overload resolution picks the setup by the child's class; the Child value tells apart
        // the pictures that share a class, such as early and late.
        configure(editor, *child, slot.child);
    }

    template <typename ChildClass>
    static void listenTo(Editor& editor, ChildClass& child, Listens listens)
    {
        // Decided at compile time, because buttons and sliders take different listener types and
        // the call for one would not compile for the other. A button is joined only for clicks and
        // a slider only for values; any other entry leaves it without a listener.
        if constexpr (std::is_base_of_v<juce::Button, ChildClass>)
        {
            if (listens == Listens::clicks)
                child.addListener(&editor);
        }
        else if constexpr (std::is_base_of_v<juce::Slider, ChildClass>)
        {
            if (listens == Listens::values)
                child.addListener(&editor);
        }
        else
        {
            // A child that is neither button nor slider has nothing to listen to here, so its
            // layout entry must say so. The check acts in debug builds only.
            jassert(listens == Listens::nothing);
        }
    }

    // Nothing to set up for these three, but createChild calls configure for every slot, so each
    // child class needs an overload that accepts it.
    static void configure(Editor&, kGUIDuskfieldBg&, Child) {}
    static void configure(Editor&, kGUIReverbVXInfo&, Child) {}
    static void configure(Editor&, kGUIInfoButton&, Child) {}

    static void configure(Editor& editor, kGUIPluginVersion& label, Child)
    {
        label.setVersionText(editor.versionText);
    }

    template <typename SwitchClass>
    requires requires(SwitchClass& control) { control.setSwitchValue(0.0); }
    // The constraint selects any class that has setSwitchValue, so one body serves all the switch
    // classes.
    static void configure(Editor& editor, SwitchClass& control, Child)
    {
        forEachSwitch(editor,
                      [&](auto& candidate, ParameterIndex parameter)
                      {
                          // The switches differ in type, so their addresses are compared as
                          // juce::Button pointers. Only the switch being set up takes its
                          // parameter's value.
                          if (static_cast<juce::Button*>(&candidate) == &control)
                              candidate.setSwitchValue(
                                  static_cast<double>(editor.getFilter().getParameter(parameter)));
                      });
    }

    static void configure(Editor& editor, kGUISliderText& bar, Child)
    {
        // The row supplies both the parameter to read and the scale for range and text; the style
        // is the same for all bars.
        const auto& binding = barFor(editor, bar);
        const auto& style = EditorLayout::barStyle;
        const auto& scale = binding.scale;

        bar.setBarSize(style.barWidth, style.barHeight);
        bar.setBackgroundColour(style.backgroundColour);
        bar.setBackgroundOutlineColour(style.backgroundOutlineColour);
        bar.setBackgroundOutlineThickness(style.backgroundOutlineThickness);
        bar.setBarColour(style.barColour);
        bar.setBarOutlineColour(style.barOutlineColour);
        bar.setBarOutlineThickness(style.barOutlineThickness);
        // Range before value, since the value a bar keeps is clamped.
        bar.setBarRange(scale.minimum, scale.maximum, scale.interval);
        bar.setBarValue(static_cast<double>(editor.getFilter().getParameter(binding.parameter)),
                        false);
        bar.setLabelBounds(style.labelBounds.x, style.labelBounds.y, style.labelBounds.width,
                           style.labelBounds.height);
        for (const auto& colour : EditorLayout::barLabelColours)
            bar.setLabelColour(colour.colourId, juce::Colour(colour.argb));
        bar.setLabelFont(editor.barLabelFont);
        // The text the bar itself writes on every later change.
        const double shown = bar.getBarValue() * (scale.displayMaximum - scale.displayMinimum) +
                             scale.displayMinimum;
        // The bar's value is treated as a fraction of the display range: 0.75 on a display from
        // -60 to 0 would read -15. The ends of the two ranges meet only when the bar itself runs
        // from 0 to 1.
        bar.setLabelText(juce::String(shown, scale.decimalPlaces) + scale.suffix, false);
        bar.setSuffix(scale.suffix);
        // The same limits and decimals as in the text above, so the first text and later ones
        // agree.
        bar.setDisplayRange(scale.displayMinimum, scale.displayMaximum, scale.decimalPlaces);
    }

    static void configure(Editor& editor, kGUIEarlyDiffusions& picture, Child child)
    {
        picture.setLineColour(EditorLayout::combLineColour);
        // Takes the length from this picture's size bar and the density from the diffusion bar.
        feedFromBars(editor, child);
    }

    static void configure(Editor& editor, kGUILateDecay& picture, Child child)
    {
        picture.setColours(EditorLayout::decayFillColour, EditorLayout::decayOutlineColour);
        feedFromBars(editor, child);
    }

    static void configure(Editor& editor, kGUIListenerVX&, Child child)
    {
        feedFromBars(editor, child);
    }

    static void configure(Editor& editor, kGUILimiterLPF& picture, Child child)
    {
        // Of all these inputs only the level follows a bar; the curve, knee, colours and
        // thicknesses are set here once from the style.
        const auto& style = EditorLayout::dryWetStyle;
        picture.setShowCurve(style.showCurve);
        picture.setColours(style.curveFillColour, style.curveOutlineColour, style.levelColour);
        picture.setKnee(style.knee);
        picture.setThicknesses(style.curveThickness, style.levelThickness);
        feedFromBars(editor, child);
    }

    // A new picture takes every input it has from the bars already built.
    static void feedFromBars(Editor& editor, Child picture)
    {
        // Runs through all bars and applies just the feeds aimed at this picture. For the late
        // picture that is the length from lateSizeBar, then the density from diffusionBar. Only
        // bars with a matching feed are read, and those must already exist.
        for (const auto& binding : bars)
            for (const auto* feed : binding.feeds)
                if (feed != nullptr && feed->picture == picture)
                    feed->apply(editor, (editor.*binding.bar)->getBarValue());
    }

    // Lookups and values ------------------------------------------------

    static const BarBinding& barFor(const Editor& editor, const kGUISliderText& bar) noexcept
    {
        // Matches by address, so the bar's member must already be set.
        for (const auto& binding : bars)
            if (editor.*binding.bar == &bar)
                return binding;
        return bars[0]; // every bar is in the table
    }

    static constexpr const BarBinding& barFor(ParameterIndex parameter) noexcept
    {
        for (const auto& binding : bars)
            if (binding.parameter == parameter)
                return binding;
        return bars[0]; // every bar's parameter is in the table
    }

    // Returns null for a parameter outside the input group, which is how buttonClicked tells the
    // power switch from the input switches. A result points into the constant table and stays
    // valid.
    static constexpr const InputChoice* inputChoiceFor(ParameterIndex parameter) noexcept
    {
        for (const auto& choice : inputChoices)
            if (choice.selected == parameter)
                return &choice;
        return nullptr;
    }

    // Calls function(control, parameter) for each switch, in table order.
    template <typename Function>
    static void forEachSwitch(Editor& editor, Function&& function)
    {
        // Each control is passed with its own class, so the function has to be a generic lambda.
        // All four switches are visited with no way to stop early; a caller that wants only one
        // must test for it.
        std::apply([&](const auto&... binding)
                   { (function(*(editor.*binding.control), binding.parameter), ...); },
                   switches);
    }

    static void setSwitchValue(Editor& editor, ParameterIndex parameter, double value)
    {
        // A parameter without a switch matches nothing and changes nothing.
        forEachSwitch(editor,
                      [&](auto& control, ParameterIndex candidate)
                      {
                          if (candidate == parameter)
                              control.setSwitchValue(value);
                      });
    }

    static double switchValue(Editor& editor, ParameterIndex parameter)
    {
        // Also the result for a parameter that has no switch.
        double value = 0.0;
        forEachSwitch(editor,
                      [&](auto& control, ParameterIndex candidate)
                      {
                          if (candidate == parameter)
                              value = control.getSwitchValue();
                      });
        return value;
    }

    static void applyFeeds(Editor& editor, const BarBinding& binding)
    {
        // Read back from the bar, not from the parameter, so the pictures show exactly the value
        // the bar holds after clamping.
        const double value = (editor.*binding.bar)->getBarValue();
        for (const auto* feed : binding.feeds)
            if (feed != nullptr)
                feed->apply(editor, value);
    }

    // User actions ------------------------------------------------------

    static void selectInput(Editor& editor, const InputChoice& choice)
    {
        // The clicked switch has already toggled itself, so clicking the input that is on has just
        // turned it off; this loop turns it on again. All three switches are set before anything
        // is sent, so the panel is already consistent if a send leads to a callback.
        for (const auto parameter : inputGroup)
            setSwitchValue(editor, parameter, parameter == choice.selected ? 1.0 : 0.0);
        // Sends the values the switches now hold: 0 for two of them, then 1 for the selected one.
        // All three go out even if some did not change.
        for (const auto parameter : choice.sendOrder)
            editor.getFilter().setParameterNotifyingHost(
                parameter, static_cast<float>(switchValue(editor, parameter)));
    }

    static void toggleInfo(Editor& editor)
    {
        // The overlay's state decides for both, so the version label is shown and hidden together
        // with it.
        const bool show = !editor.infoOverlay->isShowing();
        editor.infoOverlay->setVisible(show);
        editor.versionLabel->setVisible(show);
    }
};

DemoEditorComponent::DemoEditorComponent(DemoJuceFilter& owner)
    : juce::AudioProcessorEditor(owner),
      barLabelFont(EditorLayout::barLabelTypeface, EditorLayout::barLabelHeight,
                   EditorLayout::barLabelStyle)
{
    // Every editor makes the process's look-and-feel the default again, in
    // case something else was made the default meanwhile.
    juce::LookAndFeel::setDefaultLookAndFeel(&EditorLookAndFeel::getShared());
    // Must come before the children are created, because the version label copies its text from
    // here during setup. The label font is needed as early, for the bars, and is built in the
    // initialiser list.
    versionText = "R1.2.1";
    Binding::createChildren(*this);

    auto& filter = getFilter();
    // Setting the size calls resized, which writes the same two fields of the filter. Both are
    // passed by value, so the write cannot disturb the call.
    setSize(filter.savedEditorWidth, filter.savedEditorHeight);
    // Only now, with every child there and the size set, can a change
    // message find the panel complete.
    filter.addChangeListener(this);
    repaint();
}

DemoEditorComponent::~DemoEditorComponent()
{
    // Before the children go, so that no change message can reach an editor whose controls are
    // already deleted.
    getFilter().removeChangeListener(this);
    // Deletes what createChild made with new. The child members dangle from here on and must not
    // be used again.
    deleteAllChildren();
}

DemoJuceFilter& DemoEditorComponent::getFilter() const noexcept
{
    // The cast holds because the constructor accepts nothing but a DemoJuceFilter as the owner.
    return static_cast<DemoJuceFilter&>(processor);
}

void DemoEditorComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour::greyLevel(0.9f));
}

void DemoEditorComponent::resized()
{
    // Only records the size in the filter, where the next editor's constructor picks it up. The
    // children are not moved; they keep the bounds from the layout.
    auto& filter = getFilter();
    filter.savedEditorWidth = getWidth();
    filter.savedEditorHeight = getHeight();
}

void DemoEditorComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The sender is ignored and everything is refreshed, whichever parameter changed.
    updateControlsFromFilter();
}

void DemoEditorComponent::sliderValueChanged(juce::Slider* slider)
{
    // Finds the bar by address and stops at the first match; a slider that is not in the table is
    // ignored. Moving the diffusion bar to 0.5 sends 0.5 once and then updates the density of two
    // pictures.
    for (const auto& binding : Binding::bars)
    {
        auto* bar = this->*binding.bar;
        if (slider != bar)
            continue;
        // The bar's own value, clamped but not snapped; the framework
        // slider's snapped value is never sent.
        getFilter().setParameterNotifyingHost(binding.parameter,
                                              static_cast<float>(bar->getBarValue()));
        Binding::applyFeeds(*this, binding);
        return;
    }
}

void DemoEditorComponent::buttonStateChanged(juce::Button*) {}

void DemoEditorComponent::buttonClicked(juce::Button* button)
{
    // Does two jobs: it makes the remaining visits do nothing once the switch is found, and it
    // tells the code after the loop that the click has been dealt with.
    bool wasSwitch = false;
    Binding::forEachSwitch(*this,
                           [&](auto& control, ParameterIndex parameter)
                           {
                               if (wasSwitch || button != &control)
                                   return;
                               wasSwitch = true;
                               // The switch has already toggled its own value.
                               if (const auto* choice = Binding::inputChoiceFor(parameter))
                                   Binding::selectInput(*this, *choice);
                               else
                                   getFilter().setParameterNotifyingHost(
                                       parameter, static_cast<float>(control.getSwitchValue()));
                           });
    if (wasSwitch)
        return;

    if (button == infoOverlay)
    {
        // A click on the overlay can only close it; the test keeps a click that arrives while it
        // is hidden from opening it.
        if (infoOverlay->isShowing())
            Binding::toggleInfo(*this);
    }
    else if (button == infoButton)
    {
        // The info button works both ways, opening the overlay when it is hidden and closing it
        // when it is shown.
        Binding::toggleInfo(*this);
    }
}

void DemoEditorComponent::labelTextChanged(juce::Label*) {}

void DemoEditorComponent::timerCallback() {}

void DemoEditorComponent::updateControlsFromFilter()
{
    auto& filter = getFilter();
    // Indexed by parameter, not by reading position, so the switches and bars below can take the
    // values in orders of their own.
    std::array<float, numParameters> values{};
    {
        // The audio thread holds this lock around every block: keep it for
        // the reads only, and touch no control while holding it.
        const juce::ScopedLock lock(filter.getCallbackLock());
        for (const auto parameter : Binding::updateReadOrder)
            values[static_cast<std::size_t>(parameter)] = filter.getParameter(parameter);
    }

    // Shows the parameters as they are: the rule of one input at a time is applied to clicks, not
    // here, so if two input parameters are on, both switches show on.
    Binding::forEachSwitch(*this,
                           [&](auto& control, ParameterIndex parameter) {
                               control.setSwitchValue(static_cast<double>(
                                   values[static_cast<std::size_t>(parameter)]));
                           });

    for (const auto parameter : Binding::barUpdateOrder)
    {
        const auto& binding = Binding::barFor(parameter);
        (this->*binding.bar)
            ->setBarValue(static_cast<double>(values[static_cast<std::size_t>(parameter)]), false);
        // Has to follow setBarValue, since the feeds read the bar; the other way round the
        // pictures would show the previous value.
        Binding::applyFeeds(*this, binding);
    }
}
