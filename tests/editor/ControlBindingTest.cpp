// The panel bound to its processor: what a user's change sends, what comes
// back through the change message, the input radio group, the info overlay,
// and what the editor's destruction leaves behind.
#include "editor/DemoEditorComponent.h"
#include "editor/ImageSwitches.h"
#include "editor/InfoOverlay.h"
#include "editor/ListenerMarker.h"
#include "editor/ValueBar.h"
#include "editor/images/EmbeddedImages.h"

#include "EditorTestSupport.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using paneltest::Child;
using paneltest::deliverPendingMessages;
using paneltest::Panel;
using paneltest::Sent;
using paneltest::valueLabelOf;
using paneltest::withParameter;

namespace
{
// The pictures the bar test compares, whether or not they follow the bar that moved. A picture
// left out of this list could move with the wrong bar and the test would still pass.
constexpr std::array<Child, 5> allPictures{Child::earlyPicture, Child::latePicture,
                                           Child::decayPicture, Child::listenerMarker,
                                           Child::dryWetPicture};

// Paints the same child of both panels and compares the pixels, so two panels agree when the
// picture looks the same, however each one came to its state.
bool samePicture(const Panel& a, const Panel& b, Child picture)
{
    return editortest::samePixels(editortest::paintToImage(a.childAt(picture)),
                                  editortest::paintToImage(b.childAt(picture)));
}

// triggerClick only queues the click, so the messages have to run before the button acts. An
// expectation placed between these two lines would still see the state from before the click.
void click(juce::Button& button)
{
    button.triggerClick();
    deliverPendingMessages();
}

// The order left, right, stereo is the one Case::onAfter uses in the radio group test. Changing it
// here means changing it there, since the two arrays are compared element by element.
std::array<bool, 3> inputSwitchesOn(const Panel& panel)
{
    return {panel.child<juce::Button>(Child::leftInputSwitch).getToggleState(),
            panel.child<juce::Button>(Child::rightInputSwitch).getToggleState(),
            panel.child<juce::Button>(Child::stereoInputSwitch).getToggleState()};
}
} // namespace

// Starts with the listener at 0.3, away from its default of 0.5, so that filling the controls
// really moves a bar. Neither that first fill nor a later explicit update may be echoed to the
// host as if the user had made a change.
TEST(ControlBinding, BuildingAndUpdatingThePanelSendsNothing)
{
    Panel panel(withParameter(listenerParam, 0.3f));
    deliverPendingMessages();
    panel.editor->updateControlsFromFilter();
    deliverPendingMessages();
    EXPECT_TRUE(panel.host.sent.empty());
}

TEST(ControlBinding, BarChangeSendsItsParameterAndMovesOnlyThePicturesFollowingIt)
{
    // One bar, the parameter it must send and the pictures that must follow it. The remaining
    // pictures are expected to stay as they are at the defaults, so an empty list, as for the
    // volume, means that none may move.
    struct Case
    {
        int parameter;
        Child bar;
        std::vector<Child> pictures;
    };
    const std::array<Case, 7> cases{{
        {earlySizeParam, Child::earlySizeBar, {Child::earlyPicture}},
        {lateSizeParam, Child::lateSizeBar, {Child::latePicture}},
        {decayParam, Child::decayBar, {Child::decayPicture}},
        {diffusionParam, Child::diffusionBar, {Child::earlyPicture, Child::latePicture}},
        {listenerParam, Child::listenerBar, {Child::listenerMarker}},
        {dryWetParam, Child::dryWetBar, {Child::dryWetPicture}},
        {volumeParam, Child::volumeBar, {}},
    }};
    // Shared by the seven cases because it is only painted and never changed.
    const Panel atDefaults;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(parameterTable[static_cast<std::size_t>(c.parameter)].name.data());
        // The host records but does not set, so no change message comes
        // back: whatever moves, the editor moved on the bar's notification.
        Panel panel({}, false);
        // Gets its 0.25 through the processor before the comparison, not through a bar. Equal
        // pixels therefore show that the bar's notification brings a picture to the same state as
        // a panel filled from the processor.
        const Panel reference(withParameter(c.parameter, 0.25f));

        // The true asks the bar to notify, as a user's change would. The value 0.25 is exact as a
        // float, so the sent value can be compared without a tolerance.
        panel.bar(c.bar).setBarValue(0.25, true);
        deliverPendingMessages();
        EXPECT_EQ(panel.host.sent, (std::vector<Sent>{{c.parameter, 0.25f}}));
        // Still the default, which confirms that the recording host passed nothing on to the
        // processor. Had it done so, a change message could have moved the pictures and hidden a
        // missing update in the editor.
        EXPECT_EQ(panel.filter->getParameter(c.parameter), 0.5f);

        for (const auto picture : allPictures)
        {
            SCOPED_TRACE(EditorLayout::indexOf(picture));
            // For the diffusion bar this is true for the early and late pictures, which are
            // compared with the panel at 0.25. The decay picture, the marker and the dry/wet
            // picture are then compared with the defaults.
            const bool follows =
                std::find(c.pictures.begin(), c.pictures.end(), picture) != c.pictures.end();
            EXPECT_TRUE(samePicture(panel, follows ? reference : atDefaults, picture));
        }
    }
}

// Follows one value on its round trip: bar to host as a float, host to processor, and back to the
// bar through the change message.
TEST(ControlBinding, BarSendsTheNearestFloatOfItsOwnValueAndTakesBackTheStoredOne)
{
    Panel panel;
    auto& bar = panel.bar(Child::decayBar);
    // One third is neither a float nor a multiple of the bar's 0.0005 step: 0.3333 / 0.0005 is
    // about 666.7, which snaps to 667 steps or 0.3335. A bar that sent the snapped value or cut
    // off the float would therefore be noticed.
    bar.setBarValue(1.0 / 3.0, true);
    deliverPendingMessages();

    // The bar's unsnapped value (its slider holds 0.3335) rounded to the
    // nearest float; truncation would give 0.333333313f.
    ASSERT_EQ(panel.host.sent, (std::vector<Sent>{{decayParam, 0.333333343f}}));
    EXPECT_EQ(panel.filter->getParameter(decayParam), 0.333333343f);
    // The change message set the bar again from the processor's float.
    EXPECT_EQ(bar.getBarValue(), static_cast<double>(0.333333343f));
    // The stored float times 100, shown with one decimal.
    EXPECT_EQ(panel.labelText(Child::decayBar), "33.3%");
}

// A click sends three changes: the two other switches off first and the clicked one on last. The
// order runs round the circle left, right, stereo, so Right sends stereo, then left, then itself.
// The zeros are sent even to switches that are already off.
TEST(ControlBinding, InputSwitchesFormARadioGroupSentInTheClickedSwitchsOrder)
{
    // An empty prepare leaves the processor at its defaults, where stereo is on and left and right
    // are off. The sent list is compared as a whole, so an extra, missing or reordered change
    // fails the case.
    struct Case
    {
        const char* name;
        std::function<void(DemoJuceFilter&)> prepare;
        Child clicked;
        std::vector<Sent> sent;
        std::array<bool, 3> onAfter; // left, right, stereo
    };
    // Turns stereo off as well, because it is on by default and setting the left parameter alone
    // would leave two switches of the group on.
    const auto leftSelected = [](DemoJuceFilter& processor)
    {
        processor.setParameter(leftOnOffParam, 1.0f);
        processor.setParameter(stereoOnOffParam, 0.0f);
    };
    const std::vector<Case> cases{
        {"Left",
         {},
         Child::leftInputSwitch,
         {{rightOnOffParam, 0.0f}, {stereoOnOffParam, 0.0f}, {leftOnOffParam, 1.0f}},
         {true, false, false}},
        {"Right",
         {},
         Child::rightInputSwitch,
         {{stereoOnOffParam, 0.0f}, {leftOnOffParam, 0.0f}, {rightOnOffParam, 1.0f}},
         {false, true, false}},
        {"Stereo, already on",
         {},
         Child::stereoInputSwitch,
         {{leftOnOffParam, 0.0f}, {rightOnOffParam, 0.0f}, {stereoOnOffParam, 1.0f}},
         {false, false, true}},
        {"Left, already on",
         leftSelected,
         Child::leftInputSwitch,
         {{rightOnOffParam, 0.0f}, {stereoOnOffParam, 0.0f}, {leftOnOffParam, 1.0f}},
         {true, false, false}},
        // The switch's own click turns 0.5 into 0; the group turns it on.
        {"Right, holding 0.5",
         withParameter(rightOnOffParam, 0.5f),
         Child::rightInputSwitch,
         {{stereoOnOffParam, 0.0f}, {leftOnOffParam, 0.0f}, {rightOnOffParam, 1.0f}},
         {false, true, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Panel panel(c.prepare);
        // Lets whatever building the panel queued run before the click. The host's record is not
        // cleared here, so this also relies on building to send nothing, which the first test
        // checks.
        deliverPendingMessages();

        click(panel.child<juce::Button>(c.clicked));
        EXPECT_EQ(panel.host.sent, c.sent);
        EXPECT_EQ(inputSwitchesOn(panel), c.onAfter);
        // Checks the stored numbers as well as the look of the switches. A switch shows off for
        // 0.5 just as for 0, so the toggle state alone could not tell whether the parameter ended
        // at exactly 0 or 1.
        EXPECT_EQ(panel.filter->getParameter(leftOnOffParam), c.onAfter[0] ? 1.0f : 0.0f);
        EXPECT_EQ(panel.filter->getParameter(rightOnOffParam), c.onAfter[1] ? 1.0f : 0.0f);
        EXPECT_EQ(panel.filter->getParameter(stereoOnOffParam), c.onAfter[2] ? 1.0f : 0.0f);
    }
}

// The host's record keeps growing over the two clicks, so the second expectation lists both
// changes.
TEST(ControlBinding, PowerSwitchSendsExactlyZeroOrOne)
{
    Panel panel;
    auto& power = panel.child<kGUIReverbPower>(Child::powerSwitch);

    click(power);
    EXPECT_EQ(panel.host.sent, (std::vector<Sent>{{onOffParam, 0.0f}}));
    EXPECT_FALSE(power.getToggleState());
    EXPECT_EQ(power.getSwitchValue(), 0.0);

    click(power);
    EXPECT_EQ(panel.host.sent, (std::vector<Sent>{{onOffParam, 0.0f}, {onOffParam, 1.0f}}));
    EXPECT_TRUE(power.getToggleState());
    EXPECT_EQ(panel.filter->getParameter(onOffParam), 1.0f);

    // A stored value other than 0 or 1 still sends exactly 0.
    Panel odd(withParameter(onOffParam, 0.5f));
    // At 0.5 the switch shows off, yet the click sends 0 and not 1. The answer comes from the
    // value the switch holds, not from the toggle state on screen.
    click(odd.child<juce::Button>(Child::powerSwitch));
    EXPECT_EQ(odd.host.sent, (std::vector<Sent>{{onOffParam, 0.0f}}));
}

// Opens the overlay with the info button and closes it in the two possible ways, with the button
// again and with a click on the overlay itself. The version label has to follow it each time.
TEST(ControlBinding, InfoButtonAndOverlayShowAndHideTheOverlayWithTheVersionLabel)
{
    Panel panel;
    // Whether the overlay shows depends on the panel being on screen.
    panel.editor->addToDesktop(0);
    panel.editor->setVisible(true);
    auto& overlay = panel.child<juce::Button>(Child::infoOverlay);
    auto& infoButton = panel.child<juce::Button>(Child::infoButton);
    auto& version = panel.childAt(Child::versionLabel);
    // Captures by reference and reads both flags anew on each call, so the same lambda serves
    // after every click.
    auto shown = [&] { return std::pair{overlay.isVisible(), version.isVisible()}; };

    click(infoButton);
    EXPECT_EQ(shown(), std::pair(true, true));
    // The overlay covers the controls; the info button and the version
    // label lie above it.
    EXPECT_EQ(panel.editor->getComponentAt(52, 26), &overlay);      // power switch
    EXPECT_EQ(panel.editor->getComponentAt(350, 149), &overlay);    // dry/wet bar
    // The info button has to stay reachable above the overlay, or the button could not be used to
    // close it again.
    EXPECT_EQ(panel.editor->getComponentAt(110, 193), &infoButton); // info button
    // The point is the middle of the label's area, 237 + 35 and 115 + 10. getComponentAt returns
    // the deepest component there, which may be a text label inside the version component, so a
    // child of it counts too.
    auto* atVersion = panel.editor->getComponentAt(272, 125);
    EXPECT_TRUE(atVersion == &version || version.isParentOf(atVersion));

    click(infoButton);
    EXPECT_EQ(shown(), std::pair(false, false));

    click(infoButton);
    click(overlay);
    EXPECT_EQ(shown(), std::pair(false, false));

    // The hidden overlay shows nothing when clicked.
    click(overlay);
    EXPECT_EQ(shown(), std::pair(false, false));

    EXPECT_TRUE(panel.host.sent.empty());
}

// Covers three ways in which the processor can change without the panel: a single parameter, a
// switch of program and a loaded preset. In each the panel has to wait for the message and must
// not send the value back.
TEST(ControlBinding, HostChangesReachThePanelOnlyThroughTheChangeMessage)
{
    // The prepare step runs before the change under test. The last two members are what the
    // listener's bar and its text must show once the message has been delivered.
    struct Case
    {
        const char* name;
        std::function<void(DemoJuceFilter&)> prepare;
        std::function<void(DemoJuceFilter&)> change;
        float listener;
        const char* text;
    };
    const std::vector<Case> cases{
        {"automation",
         {},
         [](DemoJuceFilter& processor) { processor.setParameter(listenerParam, 0.25f); },
         0.25f,
         "25.0%"},
        // Program 1 still holds the defaults.
        {"program change", withParameter(listenerParam, 0.25f),
         [](DemoJuceFilter& processor) { processor.setCurrentProgram(1); }, 0.5f, "50.0%"},
        {"preset chunk",
         {},
         [](DemoJuceFilter& processor)
         {
             // A second processor serves only to write a valid preset with the listener at 0.75.
             // The bytes are then loaded into the processor under test, so the value arrives
             // through the state and not through setParameter.
             DemoJuceFilter source;
             source.setParameter(listenerParam, 0.75f);
             juce::MemoryBlock chunk;
             source.getCurrentProgramStateInformation(chunk);
             processor.setCurrentProgramStateInformation(chunk.getData(),
                                                         static_cast<int>(chunk.getSize()));
         },
         0.75f,
         "75.0%"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Panel panel(c.prepare);
        deliverPendingMessages();
        const auto textBefore = panel.labelText(Child::listenerBar);

        c.change(*panel.filter);
        // No messages may run between the change and this check. The old text shows that the
        // processor did not call into the panel directly; delivering earlier would make the check
        // meaningless.
        EXPECT_EQ(panel.labelText(Child::listenerBar), textBefore);

        deliverPendingMessages();
        EXPECT_EQ(panel.bar(Child::listenerBar).getBarValue(), static_cast<double>(c.listener));
        EXPECT_EQ(panel.labelText(Child::listenerBar), c.text);
        const Panel reference(withParameter(listenerParam, c.listener));
        EXPECT_TRUE(samePicture(panel, reference, Child::listenerMarker));
        // Taking over a host's change must not look like a user's change, or the host would get
        // its own automation back.
        EXPECT_TRUE(panel.host.sent.empty());
    }
}

TEST(ControlBinding, ChangeMessageSetsEverySwitchAndBar)
{
    Panel panel;
    // Each value differs from its default, 0.5 for the bars, on for power and stereo, off for left
    // and right. A control that the update skipped would thus keep a wrong look and fail the pixel
    // comparison.
    const std::array<std::pair<int, float>, 11> values{{
        {earlySizeParam, 0.1f},
        {lateSizeParam, 0.2f},
        {decayParam, 0.3f},
        {diffusionParam, 0.4f},
        {listenerParam, 0.6f},
        {dryWetParam, 0.7f},
        {volumeParam, 0.75f},
        {onOffParam, 0.0f},
        {leftOnOffParam, 1.0f},
        {rightOnOffParam, 1.0f},
        {stereoOnOffParam, 0.0f},
    }};
    // The eleven changes are made before any message runs, so a single delivery has to bring the
    // whole panel up to date.
    for (const auto& [index, value] : values)
        panel.filter->setParameter(index, value);
    deliverPendingMessages();

    const Panel reference(
        [&](DemoJuceFilter& processor)
        {
            for (const auto& [index, value] : values)
                processor.setParameter(index, value);
        });
    // Each child is painted by itself, so one lying beneath another is compared as well.
    for (int i = 0; i < EditorLayout::numChildren; ++i)
    {
        SCOPED_TRACE(i);
        const auto which = static_cast<Child>(i);
        EXPECT_TRUE(editortest::samePixels(editortest::paintToImage(panel.childAt(which)),
                                           editortest::paintToImage(reference.childAt(which))));
    }
    // The volume text runs from -12 to 12 dB over the range 0 to 1: -12 + 0.75 * 24 = 6.
    EXPECT_EQ(panel.labelText(Child::volumeBar), "6.0db");
    // Left and right are both on here. The panel shows what the processor holds; the radio group
    // takes effect on a click, not on an update.
    EXPECT_EQ(inputSwitchesOn(panel), (std::array<bool, 3>{true, true, false}));
    EXPECT_FALSE(panel.child<juce::Button>(Child::powerSwitch).getToggleState());
    EXPECT_TRUE(panel.host.sent.empty());
}

// The text is in percent, so 150 would stand for 1.5. The bar limits it to 1 before anything is
// sent, and host, processor and label agree on that.
TEST(ControlBinding, TypedValueBeyondTheDisplayRangeReachesTheProcessorAsOne)
{
    Panel panel;
    auto* label = valueLabelOf(panel.bar(Child::earlySizeBar));
    ASSERT_NE(label, nullptr);
    // The label has a text editor only while it is being edited, so the pointer is fetched after
    // this call.
    label->showEditor();
    auto* typing = label->getCurrentTextEditor();
    ASSERT_NE(typing, nullptr);
    typing->setText("150");
    // Setting the text does not finish the edit; the return key does. The label owns the text
    // editor and may delete it once the edit ends, so the pointer is not used after this.
    typing->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    deliverPendingMessages();

    EXPECT_EQ(panel.host.sent, (std::vector<Sent>{{earlySizeParam, 1.0f}}));
    EXPECT_EQ(panel.filter->getParameter(earlySizeParam), 1.0f);
    EXPECT_EQ(panel.labelText(Child::earlySizeBar), "100.0%");
}

TEST(ControlBinding, ForeignSlidersAndButtonsCauseNothing)
{
    Panel panel;
    juce::Slider foreignSlider;
    juce::TextButton foreignButton("foreign");
    // Registers the panel's editor with controls it does not know, to reach its callbacks with a
    // sender that matches none of its own.
    foreignSlider.addListener(panel.editor.get());
    foreignButton.addListener(panel.editor.get());

    // The slider calls its listeners before this returns, while the button's click below waits for
    // the message loop. The expectations therefore come after the delivery.
    foreignSlider.setValue(5.0, juce::sendNotificationSync);
    foreignButton.triggerClick();
    // The marker is a slider of the panel's, but not one of its bars.
    panel.editor->sliderValueChanged(&panel.child<juce::Slider>(Child::listenerMarker));
    deliverPendingMessages();

    EXPECT_TRUE(panel.host.sent.empty());
    EXPECT_FALSE(panel.childAt(Child::infoOverlay).isVisible());
    EXPECT_FALSE(panel.childAt(Child::versionLabel).isVisible());
    // Compares each parameter with the default from its table entry, so a callback that wrote to
    // the processor without telling the host would also be caught.
    for (const auto& info : parameterTable)
        EXPECT_EQ(panel.filter->getParameter(info.index), info.defaultValue);
    // The panel was declared before the two controls, so its editor still exists here.
    foreignSlider.removeListener(panel.editor.get());
    foreignButton.removeListener(panel.editor.get());
}

// The processor outlives its editor, as when a host closes the window and goes on automating.
TEST(ControlBinding, DeletedEditorNoLongerListensToTheProcessor)
{
    Panel panel;
    // Destroys the editor alone; the processor stays in the panel and is used below.
    panel.editor.reset();
    panel.filter->setParameter(listenerParam, 0.1f);
    deliverPendingMessages(); // would reach a deleted editor if it still listened
    EXPECT_EQ(panel.filter->getParameter(listenerParam), 0.1f);
}

TEST(ControlBinding, DeletingTheEditorReleasesEveryImageReference)
{
    // The data pointer and size identify an embedded image. The last member is how many more
    // references to it exist while one panel is alive.
    struct ImageCase
    {
        const char* name;
        const unsigned char* data;
        int size;
        int referencesOfThePanel;
    };
    // One per image member: two per switch, so four for Left and Right.
    const std::array<ImageCase, 6> images{{
        {"background", backgroundImage, backgroundImageSize, 1},
        {"listener strip", listenerStripImage, listenerStripImageSize, 1},
        {"info overlay", infoOverlayImage, infoOverlayImageSize, 1},
        {"input switch", inputSwitchImage, inputSwitchImageSize, 4},
        {"stereo switch", stereoSwitchImage, stereoSwitchImageSize, 2},
        {"power switch", powerSwitchImage, powerSwitchImageSize, 2},
    }};
    // Holding a handle keeps each image in the cache for the whole test.
    std::vector<juce::Image> held;
    std::vector<int> before;
    for (const auto& image : images)
    {
        // The cache hands out the same shared image for the same data, so this handle counts the
        // references that the panel's own images add.
        held.push_back(juce::ImageCache::getFromMemory(image.data, image.size));
        ASSERT_TRUE(held.back().isValid()) << image.name;
        // Read once the handle is stored, so the baseline includes that handle and whatever the
        // cache holds. The checks below compare with this number instead of a fixed count.
        before.push_back(held.back().getReferenceCount());
    }

    // Held by pointer so that it can be destroyed in the middle of the test, with the counts read
    // before and after.
    auto panel = std::make_unique<Panel>();
    for (std::size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(held[i].getReferenceCount(), before[i] + images[i].referencesOfThePanel)
            << images[i].name;

    panel.reset();
    // Back to the baseline exactly: a higher count would mean that something still holds an image
    // after the panel is gone.
    for (std::size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(held[i].getReferenceCount(), before[i]) << images[i].name;
}
