#include "editor/ListenerMarker.h"

#include "editor/images/EmbeddedImages.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr int frameWidth = 121;
constexpr int frameHeight = 61;

juce::Image strip()
{
    return juce::ImageCache::getFromMemory(listenerStripImage, listenerStripImageSize);
}

// What the marker should show with the strip's top edge at stripTop: the
// strip blitted twice at that offset into a transparent frame.
juce::Image stripDrawnTwiceAt(int stripTop)
{
    juce::Image image(juce::Image::ARGB, frameWidth, frameHeight, true);
    juce::Graphics g(image);
    g.drawImageAt(strip(), 0, stripTop);
    g.drawImageAt(strip(), 0, stripTop);
    return image;
}

// The marker shows the strip at stripTop and not one frame above or below
// (the head moves from frame to frame, so neighbours always differ).
testing::AssertionResult showsStripAt(kGUIListenerVX& marker, int stripTop)
{
    const auto painted = editortest::paintToImage(marker);
    if (!editortest::samePixels(painted, stripDrawnTwiceAt(stripTop)))
        return testing::AssertionFailure() << "the strip is not drawn at y " << stripTop;
    for (const int neighbour : {stripTop - frameHeight, stripTop + frameHeight})
        if (editortest::samePixels(painted, stripDrawnTwiceAt(neighbour)))
            return testing::AssertionFailure()
                   << "the strip at y " << neighbour << " looks the same as at y " << stripTop;
    return testing::AssertionSuccess();
}

// Premultiplied components of a pixel, in 0..255.
struct Premultiplied
{
    int a, r, g, b;
};

Premultiplied premultipliedAt(const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    const auto* pixel = reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y));
    return {pixel->getAlpha(), pixel->getRed(), pixel->getGreen(), pixel->getBlue()};
}

// Presses at x 5, drags to x 110, releases, double-clicks and turns the wheel:
// a plain slider would move its value for each of these.
void driveTheMouse(juce::Component& component)
{
    const juce::Point<float> pressedAt{5.0f, 30.0f};
    const auto left = juce::ModifierKeys::leftButtonModifier;
    component.mouseDown(editortest::mouseEventAt(component, {5.0f, 30.0f}, pressedAt, left));
    component.mouseDrag(editortest::mouseEventAt(component, {110.0f, 30.0f}, pressedAt, left));
    component.mouseUp(editortest::mouseEventAt(component, {110.0f, 30.0f}, pressedAt, {}));
    component.mouseDoubleClick(
        editortest::mouseEventAt(component, {60.0f, 30.0f}, pressedAt, left, 2));
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 1.0f;
    component.mouseWheelMove(editortest::mouseEventAt(component, {60.0f, 30.0f}, pressedAt, {}),
                             wheel);
}

struct SliderRecorder final : juce::Slider::Listener
{
    void sliderValueChanged(juce::Slider*) override { ++heard; }
    void sliderDragStarted(juce::Slider*) override { ++heard; }
    void sliderDragEnded(juce::Slider*) override { ++heard; }
    int heard = 0;
};
} // namespace

TEST(ListenerMarker, NewMarkerShowsFrameZeroAndNothingOfTheSlider)
{
    kGUIListenerVX marker;
    EXPECT_EQ(marker.getName(), "kk");
    EXPECT_EQ(marker.getWidth(), 121);
    EXPECT_EQ(marker.getHeight(), 61);
    EXPECT_EQ(marker.getMarkerValue(), 0.0);
    EXPECT_TRUE(showsStripAt(marker, 0));

    // No value box and no drop shadow (the old look-and-feel's slider
    // effect), not even after the slider takes a look-and-feel again.
    EXPECT_EQ(marker.getNumChildComponents(), 0);
    juce::LookAndFeel_V1 oldLook;
    marker.setLookAndFeel(&oldLook);
    marker.setSize(200, 100);
    marker.setSize(121, 61);
    EXPECT_EQ(marker.getNumChildComponents(), 0);
    EXPECT_TRUE(showsStripAt(marker, 0));
    marker.setLookAndFeel(nullptr);
}

// The frame is trunc(64 v) of the clamped value, computed in double (1 - 1e-9
// would round to 1 in float and show frame 64); the strip lies at -61 x frame.
TEST(ListenerMarker, SetMarkerValueShowsTheTruncatedFrameOfTheClampedValue)
{
    struct Case
    {
        double value;
        int stripTop;
        double markerValue;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto [value, stripTop, markerValue] :
         {Case{0.5, -1952, 0.5}, Case{0.999, -61 * 63, 0.999}, Case{1.0, -3904, 1.0},
          Case{1.7, -3904, 1.0}, Case{-0.3, 0, 0.0}, Case{0.01, 0, 0.01}, Case{0.0, 0, 0.0},
          Case{1.0 - 1e-9, -61 * 63, 1.0 - 1e-9}, Case{1.0 / 64.0, -61, 1.0 / 64.0},
          Case{nan, -3904, 1.0}})
    {
        SCOPED_TRACE(value);
        kGUIListenerVX marker;
        marker.setMarkerValue(0.75, false);
        marker.setMarkerValue(value, false);
        EXPECT_EQ(marker.getMarkerValue(), markerValue);
        EXPECT_TRUE(showsStripAt(marker, stripTop));
    }
}

// Premultiplied, a component p of a pixel with alpha a (0..1) drawn twice
// over transparency becomes p (2 - a): alpha 1 - (1 - a)^2, the colour
// unchanged. JUCE blends in 8 bits and truncates once per draw, hence 2.
TEST(ListenerMarker, TheStripIsDrawnTwiceSoHalfTransparentPartsShowDenser)
{
    constexpr int tolerance = 2;
    int partial = 0;
    for (const int frame : {0, 32, 64})
    {
        SCOPED_TRACE(frame);
        kGUIListenerVX marker;
        marker.setFrame(frame);
        const auto painted = editortest::paintToImage(marker);
        const auto image = strip();
        for (int y = 0; y < 61; ++y)
            for (int x = 0; x < 121; ++x)
            {
                const auto source = premultipliedAt(image, x, 61 * frame + y);
                const auto shown = premultipliedAt(painted, x, y);
                const double a = source.a / 255.0;
                if (source.a == 0 || source.a == 255)
                {
                    EXPECT_EQ(shown.a, source.a) << x << ", " << y;
                    EXPECT_EQ(shown.r, source.r) << x << ", " << y;
                    EXPECT_EQ(shown.g, source.g) << x << ", " << y;
                    EXPECT_EQ(shown.b, source.b) << x << ", " << y;
                    continue;
                }
                ++partial;
                EXPECT_NEAR(shown.a, 255.0 * (1.0 - (1.0 - a) * (1.0 - a)), tolerance)
                    << x << ", " << y;
                EXPECT_NEAR(shown.r, source.r * (2.0 - a), tolerance) << x << ", " << y;
                EXPECT_NEAR(shown.g, source.g * (2.0 - a), tolerance) << x << ", " << y;
                EXPECT_NEAR(shown.b, source.b * (2.0 - a), tolerance) << x << ", " << y;
            }
    }
    EXPECT_GT(partial, 0) << "the strip has no half-transparent pixels to check";
}

TEST(ListenerMarker, SetFrameMovesTheStripWithoutLimitAndKeepsTheValue)
{
    struct Case
    {
        int frame;
        int stripTop;
    };
    for (const auto [frame, stripTop] : {Case{10, -610}, Case{0, 0}, Case{64, -3904}})
    {
        SCOPED_TRACE(frame);
        kGUIListenerVX marker;
        marker.setMarkerValue(0.5, false);
        marker.setFrame(frame);
        EXPECT_EQ(marker.getMarkerValue(), 0.5);
        EXPECT_TRUE(showsStripAt(marker, stripTop));
    }
}

// Beyond the strip nothing is drawn: the frames past either end are empty.
TEST(ListenerMarker, FramesPastEitherEndOfTheStripShowNothing)
{
    for (const int frame : {65, -1})
    {
        SCOPED_TRACE(frame);
        kGUIListenerVX marker;
        marker.setFrame(frame);
        const auto painted = editortest::paintToImage(marker);
        for (int y = 0; y < 61; ++y)
            for (int x = 0; x < 121; ++x)
                ASSERT_EQ(editortest::argbAt(painted, x, y), 0u) << x << ", " << y;
    }
}

// The operations the panel does not call take effect at the next value.
TEST(ListenerMarker, RangeFrameHeightAndLastFrameApplyFromTheNextValue)
{
    {
        kGUIListenerVX marker;
        marker.setMarkerValue(0.5, false);
        marker.setStripRange(0.0, 2.0, 0.0);
        EXPECT_TRUE(showsStripAt(marker, -1952));
        EXPECT_EQ(marker.getMinimum(), 0.0);
        EXPECT_EQ(marker.getMaximum(), 2.0);
        marker.setMarkerValue(1.0, false);
        EXPECT_TRUE(showsStripAt(marker, -1952));
        marker.setMarkerValue(3.0, false);
        EXPECT_EQ(marker.getMarkerValue(), 2.0);
        EXPECT_TRUE(showsStripAt(marker, -3904));
    }
    {
        kGUIListenerVX marker;
        marker.setMarkerValue(0.5, false);
        marker.setMaxFrameIndex(32);
        EXPECT_TRUE(showsStripAt(marker, -1952));
        marker.setMarkerValue(1.0, false);
        EXPECT_TRUE(showsStripAt(marker, -1952));
    }
    {
        kGUIListenerVX marker;
        marker.setMarkerValue(0.5, false);
        marker.setFrameHeight(122);
        EXPECT_TRUE(showsStripAt(marker, -1952));
        marker.setMarkerValue(0.25, false);
        EXPECT_TRUE(showsStripAt(marker, -16 * 122));
    }
    {
        // An empty range would divide by zero: frame 0.
        kGUIListenerVX marker;
        marker.setMarkerValue(0.5, false);
        marker.setStripRange(0.5, 0.5, 0.0);
        marker.setMarkerValue(0.5, false);
        EXPECT_TRUE(showsStripAt(marker, 0));
    }
}

// The raw value goes on to the slider, told to its listeners only when
// asked, and then asynchronously.
TEST(ListenerMarker, TheSliderFollowsTheRawValueAndNotifiesOnlyWhenAsked)
{
    kGUIListenerVX marker;
    SliderRecorder recorder;
    marker.addListener(&recorder);

    marker.setMarkerValue(1.7, false);
    editortest::pumpMessages();
    EXPECT_EQ(marker.getValue(), 1.7);
    EXPECT_EQ(recorder.heard, 0);

    marker.setMarkerValue(0.25, true);
    EXPECT_EQ(recorder.heard, 0);
    editortest::pumpMessages();
    EXPECT_EQ(recorder.heard, 1);
    EXPECT_EQ(marker.getValue(), 0.25);
    marker.removeListener(&recorder);
}

TEST(ListenerMarker, TheMouseChangesNothingAndTellsNoOne)
{
    // A plain slider set up the same way would move and tell its listener.
    {
        juce::Slider slider("kk");
        slider.setSize(121, 61);
        slider.setValue(0.5, juce::dontSendNotification);
        SliderRecorder recorder;
        slider.addListener(&recorder);
        driveTheMouse(slider);
        editortest::pumpMessages();
        EXPECT_NE(slider.getValue(), 0.5);
        EXPECT_GT(recorder.heard, 0);
        slider.removeListener(&recorder);
    }

    kGUIListenerVX marker;
    marker.setMarkerValue(0.5, false);
    SliderRecorder recorder;
    marker.addListener(&recorder);
    driveTheMouse(marker);
    editortest::pumpMessages();
    EXPECT_EQ(marker.getMarkerValue(), 0.5);
    EXPECT_EQ(marker.getValue(), 0.5);
    EXPECT_TRUE(showsStripAt(marker, -1952));
    EXPECT_EQ(recorder.heard, 0);
    marker.removeListener(&recorder);
}

TEST(ListenerMarker, HoldsOneReferenceToTheStripWhileItLives)
{
    const auto probe = strip();
    ASSERT_TRUE(probe.isValid());
    const int before = probe.getPixelData()->getReferenceCount();
    {
        kGUIListenerVX marker;
        EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before + 1);
    }
    EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before);
}
