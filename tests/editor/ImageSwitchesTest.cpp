/*
 * Runs one set of tests over three switch classes that draw their state from a two-picture image,
 * off above on. Artwork ties each class to its image and size, and showsHalf compares a painted
 * switch with the matching half, so the tests need no stored pictures. Tests that compare pictures
 * first call distinctHalves, as a match proves nothing when both halves look alike. ButtonRecorder
 * notes what a listener hears, and clicks arrive only once the message queue is pumped. The last
 * two tests count references to the shared image instead.
 */
#include "editor/ImageSwitches.h"

#include "editor/images/EmbeddedImages.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Each switch class with the image it is drawn from and that image's size.
template <typename Switch>
struct Artwork;

// The sizes here and below are those of the whole image. A switch shows one half at a time, so
// this one is 44 wide and 38 / 2 = 19 high.
template <>
struct Artwork<kGUIReverbPower>
{
    static juce::Image image()
    {
        return juce::ImageCache::getFromMemory(powerSwitchImage, powerSwitchImageSize);
    }
    static constexpr int width = 44;
    static constexpr int height = 38;
};

template <>
struct Artwork<kGUIReverbInputSelect>
{
    static juce::Image image()
    {
        return juce::ImageCache::getFromMemory(inputSwitchImage, inputSwitchImageSize);
    }
    static constexpr int width = 22;
    static constexpr int height = 38;
};

template <>
struct Artwork<kGUIReverbInputStereoSelect>
{
    static juce::Image image()
    {
        return juce::ImageCache::getFromMemory(stereoSwitchImage, stereoSwitchImageSize);
    }
    static constexpr int width = 10;
    static constexpr int height = 20;
};

enum class Half
{
    off,
    on
};

// The image's rows of one half, as they show in a component of half height.
juce::Image halfOf(const juce::Image& image, Half half)
{
    // For a 38-pixel image h is 19: off takes rows 0 to 18, on takes rows 19 to 37.
    const int h = image.getHeight() / 2;
    return image.getClippedImage({0, half == Half::on ? h : 0, image.getWidth(), h});
}

template <typename Switch>
testing::AssertionResult showsHalf(Switch& button, Half half)
{
    // The switch is painted at its current size, so it must still have the size it was built with
    // for the pictures to match.
    return editortest::samePixels(editortest::paintToImage(button),
                                  halfOf(Artwork<Switch>::image(), half));
}

// Without this the pictures of the two states could not be told apart.
template <typename Switch>
testing::AssertionResult distinctHalves()
{
    // Decoding is checked first, so that a broken image is reported as such and not as two
    // identical halves.
    const auto image = Artwork<Switch>::image();
    if (!image.isValid())
        return testing::AssertionFailure() << "the image does not decode";
    if (editortest::samePixels(halfOf(image, Half::off), halfOf(image, Half::on)))
        return testing::AssertionFailure() << "the artwork's off and on pictures are identical";
    return testing::AssertionSuccess();
}

// What a listener hears, and what the switch holds at that moment.
struct ButtonRecorder final : juce::Button::Listener
{
    // The value is read through a function because juce::Button has no getSwitchValue, and so one
    // recorder serves all three classes.
    explicit ButtonRecorder(std::function<double()> readValue) : read(std::move(readValue)) {}

    void buttonClicked(juce::Button* button) override
    {
        ++clicks;
        // Sampled inside the callback, not after it, so a switch that told its listeners before
        // changing its value would be caught.
        valueHeard = read();
        toggleHeard = button->getToggleState();
    }
    void buttonStateChanged(juce::Button*) override { ++stateChanges; }

    std::function<double()> read;
    int clicks = 0;
    int stateChanges = 0;
    // No click case expects -1, so a callback that never came cannot pass for a correct value.
    double valueHeard = -1.0;
    bool toggleHeard = false;
};

// The fixture holds nothing; it only carries the type list, and each test builds its own
// TypeParam.
template <typename Switch>
class ImageSwitch : public testing::Test
{
};

using SwitchClasses =
    testing::Types<kGUIReverbPower, kGUIReverbInputSelect, kGUIReverbInputStereoSelect>;
TYPED_TEST_SUITE(ImageSwitch, SwitchClasses);
} // namespace

TYPED_TEST(ImageSwitch, NewSwitchIsOffAtZeroHalfTheImageHighAndShowsTheTopHalf)
{
    ASSERT_TRUE(distinctHalves<TypeParam>());
    TypeParam button;
    EXPECT_EQ(button.getSwitchValue(), 0.0);
    EXPECT_FALSE(button.getToggleState());
    EXPECT_EQ(button.getWidth(), Artwork<TypeParam>::width);
    EXPECT_EQ(button.getHeight(), Artwork<TypeParam>::height / 2);
    EXPECT_EQ(button.getName(), juce::String());
    EXPECT_FALSE(button.getClickingTogglesState());
    EXPECT_EQ(button.getRadioGroupId(), 0);
    EXPECT_TRUE(showsHalf(button, Half::off));
}

TYPED_TEST(ImageSwitch, SetSwitchValueIsOnOnlyForExactlyOneKeepsTheValueAndTellsNoOne)
{
    ASSERT_TRUE(distinctHalves<TypeParam>());
    struct Case
    {
        double value;
        bool on;
    };
    // The neighbours of 1 are chosen to catch loose comparisons: rounding would turn 0.999999 on,
    // and a test for 1 or more would turn 2.0 on.
    for (const auto [value, on] : {Case{1.0, true}, Case{0.5, false}, Case{0.0, false},
                                   Case{0.999999, false}, Case{2.0, false}, Case{-1.0, false}})
    {
        SCOPED_TRACE(value);
        // Each value is set from both states, so a call that left the picture alone would fail
        // from one of them. For 0.5 that is the start at on, which has to go off.
        for (const bool startOn : {false, true})
        {
            TypeParam button;
            // Set before the recorder is attached, so the counts below cover the second call only.
            button.setSwitchValue(startOn ? 1.0 : 0.0);
            ButtonRecorder recorder([&] { return button.getSwitchValue(); });
            button.addListener(&recorder);
            int onClicks = 0;
            button.onClick = [&] { ++onClicks; };

            button.setSwitchValue(value);
            // Lets a notification sent asynchronously arrive before the counts are checked for
            // zero.
            editortest::pumpMessages();

            EXPECT_EQ(button.getSwitchValue(), value);
            EXPECT_EQ(button.getToggleState(), on);
            EXPECT_TRUE(showsHalf(button, on ? Half::on : Half::off));
            EXPECT_EQ(recorder.clicks, 0);
            EXPECT_EQ(recorder.stateChanges, 0);
            EXPECT_EQ(onClicks, 0);
            // The recorder is destroyed before the button, so it has to be taken off the button's
            // list first.
            button.removeListener(&recorder);
        }
    }
}

// 0 turns on; 1 and any other stored value turn off, so 0.5 needs two clicks
// to show on. Each click reaches a listener once, with the value already
// toggled.
TYPED_TEST(ImageSwitch, ClickTurnsOnlyZeroOnAndTellsTheListenerOnceAfterTheValueChanged)
{
    ASSERT_TRUE(distinctHalves<TypeParam>());
    struct Case
    {
        double start;
        int clicks;
        double value;
        bool on;
    };
    for (const auto [start, clicks, value, on] :
         {Case{0.0, 1, 1.0, true}, Case{1.0, 1, 0.0, false}, Case{0.5, 1, 0.0, false},
          Case{0.5, 2, 1.0, true}, Case{0.0, 2, 0.0, false}})
    {
        SCOPED_TRACE(testing::Message() << start << " clicked " << clicks << " times");
        TypeParam button;
        button.setSwitchValue(start);
        ButtonRecorder recorder([&] { return button.getSwitchValue(); });
        button.addListener(&recorder);

        for (int i = 0; i < clicks; ++i)
        {
            // triggerClick only posts a message; the click happens in the pump that follows.
            // Pumping once per click lets the count be checked after each.
            button.triggerClick();
            editortest::pumpMessages();
            EXPECT_EQ(recorder.clicks, i + 1);
        }

        // These are the values at the last click. Starting at 0.5 with two clicks, the first
        // stores 0 and the second 1, so the recorder ends with 1 and on.
        EXPECT_EQ(recorder.valueHeard, value);
        EXPECT_EQ(recorder.toggleHeard, on);
        EXPECT_EQ(button.getSwitchValue(), value);
        EXPECT_EQ(button.getToggleState(), on);
        EXPECT_TRUE(showsHalf(button, on ? Half::on : Half::off));
        button.removeListener(&recorder);
    }
}

TYPED_TEST(ImageSwitch, HoveringOrPressingLeavesThePictureAsItIs)
{
    ASSERT_TRUE(distinctHalves<TypeParam>());
    for (const bool on : {false, true})
    {
        SCOPED_TRACE(on ? "on" : "off");
        TypeParam button;
        button.setSwitchValue(on ? 1.0 : 0.0);
        // The state is set directly, so no mouse is needed, and the picture is compared in each
        // state.
        for (const auto state : {juce::Button::buttonOver, juce::Button::buttonDown})
        {
            button.setState(state);
            EXPECT_TRUE(showsHalf(button, on ? Half::on : Half::off));
        }
        button.setState(juce::Button::buttonNormal);
        EXPECT_EQ(button.getSwitchValue(), on ? 1.0 : 0.0);
    }
}

// The cache holds a reference of its own and so does the probe handle; each
// switch adds two (its off and on pictures) and gives them back when deleted.
TYPED_TEST(ImageSwitch, EachSwitchHoldsTwoReferencesToTheOneDecodedImage)
{
    const auto probe = Artwork<TypeParam>::image();
    ASSERT_TRUE(probe.isValid());
    EXPECT_EQ(probe.getPixelData(), Artwork<TypeParam>::image().getPixelData());
    // Read after the temporary handle in the line above is gone, so it counts lasting references
    // only. Later counts are compared with it, not with a fixed number.
    const int before = probe.getPixelData()->getReferenceCount();

    auto button = std::make_unique<TypeParam>();
    EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before + 2);
    EXPECT_EQ(Artwork<TypeParam>::image().getPixelData(), probe.getPixelData());

    button.reset();
    EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before);
}

TEST(ImageSwitch, TwoInputSwitchesShareFourReferencesAndOneOutlivesTheOther)
{
    ASSERT_TRUE(distinctHalves<kGUIReverbInputSelect>());
    const auto probe = Artwork<kGUIReverbInputSelect>::image();
    const int before = probe.getPixelData()->getReferenceCount();

    auto left = std::make_unique<kGUIReverbInputSelect>();
    auto right = std::make_unique<kGUIReverbInputSelect>();
    EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before + 4);
    right->setSwitchValue(1.0);

    // Taking one switch away must release its two references only: from before + 4 to before + 2.
    // The survivor is then painted in both states, which shows that neither of its pictures went
    // with the other switch.
    left.reset();
    EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before + 2);
    EXPECT_TRUE(showsHalf(*right, Half::on));
    right->setSwitchValue(0.0);
    EXPECT_TRUE(showsHalf(*right, Half::off));

    right.reset();
    EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before);
}
