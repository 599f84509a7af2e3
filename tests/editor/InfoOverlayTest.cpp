/*
 * Tests the info overlay, a button that paints a full-panel image, and the info button, which
 * paints nothing yet takes clicks. Painting is checked pixel by pixel against the decoded image,
 * and mouse coverage by asking a plain parent panel which component lies at a point. Clicks are
 * triggered through JUCE's message queue, so each needs a pump before its listener is checked. The
 * last test stacks the version label on the overlay to see which of them gets the mouse.
 */
#include "editor/InfoOverlay.h"
#include "editor/PanelBackground.h"

#include "editor/images/EmbeddedImages.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
juce::Image overlayImage()
{
    return juce::ImageCache::getFromMemory(infoOverlayImage, infoOverlayImageSize);
}

struct ClickCounter final : juce::Button::Listener
{
    void buttonClicked(juce::Button*) override { ++clicks; }
    int clicks = 0;
};

// A click as JUCE delivers it to a button (the press and release
// themselves need a window and the real mouse).
void clickAndWait(juce::Button& button)
{
    // The click is only queued here and reaches the listeners during the pump, so the two calls
    // belong together.
    button.triggerClick();
    editortest::pumpMessages();
}

bool transparentEverywhere(const juce::Image& image)
{
    // Compares the whole ARGB value with 0 and stops at the first pixel that differs.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (editortest::argbAt(image, x, y) != 0)
                return false;
    return true;
}
} // namespace

TEST(InfoOverlay, NewOverlayIsHiddenAndCoversThePanel)
{
    kGUIReverbVXInfo overlay;
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.getBounds(), juce::Rectangle<int>(0, 0, 450, 223));
    EXPECT_EQ(overlay.getName(), juce::String());
}

// The whole image goes into 0, 0, 450 x 223 whatever the component's size: a
// larger overlay draws nothing beyond it, a smaller one shows its top left.
// Hovering and pressing change nothing of it.
TEST(InfoOverlay, DrawsTheWholeImageIntoThePanelsRectangleOnly)
{
    const auto image = overlayImage();
    ASSERT_TRUE(image.isValid());
    // The pixel loop below reads the image at any x under 450 and y under 223, so a different size
    // must end the test here.
    ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 450, 223));

    // The exact size, one larger in both directions and one smaller. An image scaled to fit would
    // pass the first and fail the other two.
    for (const auto size :
         {juce::Point<int>(450, 223), juce::Point<int>(500, 260), juce::Point<int>(200, 100)})
    {
        SCOPED_TRACE(size.toString());
        kGUIReverbVXInfo overlay;
        overlay.setSize(size.x, size.y);
        for (const auto state :
             {juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown})
        {
            SCOPED_TRACE(state);
            overlay.setState(state);
            // Painted on a transparent ground, so pixels the overlay leaves alone read 0.
            const auto painted = editortest::paintToImage(overlay);
            int wrong = 0;
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                {
                    // In the 500 x 260 case, 460, 10 lies right of the image and must be 0, while
                    // 449, 222 must be the image's last pixel.
                    const auto expected = x < 450 && y < 223 ? editortest::argbAt(image, x, y) : 0u;
                    // The order matters: wrong goes up only for a pixel that differs, so it counts
                    // them all while only the first five are printed.
                    if (editortest::argbAt(painted, x, y) != expected && wrong++ < 5)
                        ADD_FAILURE()
                            << "pixel " << x << ", " << y << " is 0x" << std::hex
                            << editortest::argbAt(painted, x, y) << ", expected 0x" << expected;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(InfoOverlay, ClickOnTheOverlayReachesItsListenerAndChangesNothingOfIt)
{
    juce::Component panel;
    panel.setSize(450, 223);
    panel.setVisible(true);
    kGUIReverbVXInfo overlay;
    // addChildComponent leaves the overlay hidden, where addAndMakeVisible would show it.
    panel.addChildComponent(overlay);
    // Hidden, it takes no clicks.
    EXPECT_EQ(panel.getComponentAt(200, 100), &panel);
    overlay.setVisible(true);
    // getComponentAt passes over hidden children, so the same point gives the panel before the
    // overlay is shown and the overlay after.
    EXPECT_EQ(panel.getComponentAt(200, 100), &overlay);

    ClickCounter counter;
    overlay.addListener(&counter);
    // Kept from before the click, to show that the click leaves the picture unchanged.
    const auto before = editortest::paintToImage(overlay);
    clickAndWait(overlay);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_FALSE(overlay.getToggleState());
    EXPECT_TRUE(editortest::samePixels(editortest::paintToImage(overlay), before));
    overlay.removeListener(&counter);
}

TEST(InfoOverlay, HoldsOneReferenceToItsImageWhileItLives)
{
    const auto probe = overlayImage();
    ASSERT_TRUE(probe.isValid());
    // The probe keeps the image alive throughout, so the count can still be read after the overlay
    // is gone.
    const int before = probe.getPixelData()->getReferenceCount();
    auto overlay = std::make_unique<kGUIReverbVXInfo>();
    EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before + 1);
    overlay.reset();
    EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before);
}

TEST(InfoButton, NewButtonIs130By55HiddenAndDrawsNothingInAnyState)
{
    kGUIInfoButton button;
    EXPECT_FALSE(button.isVisible());
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(0, 0, 130, 55));
    EXPECT_EQ(button.getName(), juce::String());
    for (const auto state :
         {juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown})
    {
        SCOPED_TRACE(state);
        button.setState(state);
        EXPECT_TRUE(transparentEverywhere(editortest::paintToImage(button)));
    }
}

// Placed as on the panel, at 45, 166: every corner of its area takes the
// mouse, the pixels just outside do not, and a click reaches its listener.
TEST(InfoButton, TakesClicksAnywhereInItsAreaThoughItDrawsNothing)
{
    juce::Component panel;
    panel.setSize(450, 223);
    panel.setVisible(true);
    kGUIInfoButton button;
    panel.addAndMakeVisible(button);
    button.setTopLeftPosition(45, 166);

    struct Case
    {
        juce::Point<int> point;
        bool taken;
    };
    // The area runs from 45 to 45 + 130 = 175 and from 166 to 166 + 55 = 221, with the far edges
    // outside. The last pixel that takes the mouse is therefore 174, 220, while x 175 and y 221
    // fall to the panel.
    for (const auto [point, taken] :
         {Case{{45, 166}, true}, Case{{174, 166}, true}, Case{{45, 220}, true},
          Case{{174, 220}, true}, Case{{110, 193}, true}, Case{{44, 190}, false},
          Case{{175, 190}, false}, Case{{100, 165}, false}, Case{{100, 221}, false}})
    {
        SCOPED_TRACE(point.toString());
        // Comparing with taken covers both outcomes, so the points outside fail if the button
        // claims them.
        EXPECT_EQ(panel.getComponentAt(point) == &button, taken);
    }

    ClickCounter counter;
    button.addListener(&counter);
    clickAndWait(button);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(button.getToggleState());
    button.removeListener(&counter);
}

// The version label lies above the shown overlay on the panel: its inner
// label takes the mouse in its 70 x 20, so the overlay beneath hears nothing,
// and it opens no editor.
TEST(InfoOverlay, TheVersionLabelAboveItTakesTheClicksInItsArea)
{
    juce::Component panel;
    panel.setSize(450, 223);
    panel.setVisible(true);
    kGUIReverbVXInfo overlay;
    kGUIPluginVersion version;
    panel.addAndMakeVisible(overlay);
    // Added after the overlay, so it lies in front; in the other order the overlay would cover it.
    panel.addAndMakeVisible(version);
    version.setTopLeftPosition(237, 115);
    version.setVersionText("R1.2.1");
    auto* label = dynamic_cast<juce::Label*>(version.getChildComponent(0));
    ASSERT_NE(label, nullptr);

    // First corner, middle and last corner of the label: 237 + 70 - 1 = 306 and 115 + 20 - 1 =
    // 134.
    for (const auto point :
         {juce::Point<int>(237, 115), juce::Point<int>(270, 125), juce::Point<int>(306, 134)})
    {
        SCOPED_TRACE(point.toString());
        EXPECT_EQ(panel.getComponentAt(point), label);
    }
    // One pixel past the left, right and bottom edges, where the overlay takes over.
    for (const auto point :
         {juce::Point<int>(236, 125), juce::Point<int>(307, 125), juce::Point<int>(270, 135)})
    {
        SCOPED_TRACE(point.toString());
        EXPECT_EQ(panel.getComponentAt(point), &overlay);
    }

    const auto left = juce::ModifierKeys::leftButtonModifier;
    // juce::Label declares some of its mouse handlers protected, so they are called through the
    // base class, where they are public. Being virtual, they still run the label's own code.
    juce::Component& labelComponent = *label;
    labelComponent.mouseDown(
        editortest::mouseEventAt(*label, {20.0f, 10.0f}, {20.0f, 10.0f}, left));
    labelComponent.mouseUp(editortest::mouseEventAt(*label, {20.0f, 10.0f}, {20.0f, 10.0f}, {}));
    labelComponent.mouseDoubleClick(
        editortest::mouseEventAt(*label, {20.0f, 10.0f}, {20.0f, 10.0f}, left, 2));
    // An editor opened by a queued message would appear here, before the check that there is none.
    editortest::pumpMessages();
    EXPECT_FALSE(label->isBeingEdited());
    EXPECT_EQ(label->getText(), "R1.2.1");
}
