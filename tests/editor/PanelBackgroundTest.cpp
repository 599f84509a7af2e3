/*
 * Tests the panel's background component and the version label that sits on the panel. The
 * background is painted at several sizes and compared with its image pixel by pixel. The version
 * component is a small holder whose text, font and colours belong to a juce::Label inside it, so
 * most of its tests fetch that child through innerLabel and look at it directly. The rest cover
 * who is told of a text change, who deletes the inner label, and what is drawn.
 */
#include "editor/PanelBackground.h"

#include "editor/images/EmbeddedImages.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
juce::Image panelImage()
{
    return juce::ImageCache::getFromMemory(backgroundImage, backgroundImageSize);
}

// Relies on the inner label being child 0. The reference is good only as long as the version
// component lives, since that deletes the label.
juce::Label& innerLabel(kGUIPluginVersion& version)
{
    auto* label = dynamic_cast<juce::Label*>(version.getChildComponent(0));
    EXPECT_NE(label, nullptr);
    return *label;
}

struct LabelRecorder final : juce::Label::Listener
{
    void labelTextChanged(juce::Label*) override { ++changes; }
    int changes = 0;
};

// JUCE calls this from the component's destructor, so the count tells how often the label was
// destroyed.
struct DeletionCounter final : juce::ComponentListener
{
    void componentBeingDeleted(juce::Component&) override { ++deletions; }
    int deletions = 0;
};
} // namespace

TEST(PanelBackground, NewBackgroundIsThePanelsSize)
{
    kGUIDuskfieldBg background;
    EXPECT_EQ(background.getBounds(), juce::Rectangle<int>(0, 0, 450, 223));
    EXPECT_EQ(background.getName(), juce::String());
    EXPECT_EQ(background.getNumChildComponents(), 0);
}

// The image (opaque) at its own size from the top left, white wherever the
// component reaches beyond it.
TEST(PanelBackground, PaintsTheImageUnscaledAndWhiteBeyondIt)
{
    const auto image = panelImage();
    ASSERT_TRUE(image.isValid());
    // Guards the loop below, which takes image pixels by these fixed limits.
    ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 450, 223));

    for (const auto size :
         {juce::Point<int>(450, 223), juce::Point<int>(500, 260), juce::Point<int>(200, 100)})
    {
        SCOPED_TRACE(size.toString());
        kGUIDuskfieldBg background;
        background.setSize(size.x, size.y);
        // No ground colour is passed, so the white expected beyond the image has to come from the
        // component itself.
        const auto painted = editortest::paintToImage(background);
        int wrong = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
            {
                // At 500 x 260 the pixel 450, 0 is the first white one in its row. At 200 x 100
                // all pixels come from the image's top left, which rules out scaling.
                const auto expected =
                    x < 450 && y < 223 ? editortest::argbAt(image, x, y) : 0xffffffffu;
                // Every differing pixel is counted, but only the first five are reported, to keep
                // the log short.
                if (editortest::argbAt(painted, x, y) != expected && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " is 0x" << std::hex
                                  << editortest::argbAt(painted, x, y) << ", expected 0x"
                                  << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PanelBackground, HoldsOneReferenceToItsImageWhileItLives)
{
    const auto probe = panelImage();
    ASSERT_TRUE(probe.isValid());
    // The probe's own reference is included, so only the difference to this number says what the
    // background holds.
    const int before = probe.getPixelData()->getReferenceCount();
    auto background = std::make_unique<kGUIDuskfieldBg>();
    EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before + 1);
    background.reset();
    EXPECT_EQ(probe.getPixelData()->getReferenceCount(), before);
}

TEST(VersionLabel, NewLabelShowsR100InNearWhiteVerdanaNotEditable)
{
    kGUIPluginVersion version;
    EXPECT_EQ(version.getBounds(), juce::Rectangle<int>(0, 0, 70, 20));
    EXPECT_EQ(version.getName(), juce::String());
    ASSERT_EQ(version.getNumChildComponents(), 1);

    auto& label = innerLabel(version);
    EXPECT_TRUE(label.isVisible());
    EXPECT_EQ(label.getName(), "new label");
    EXPECT_EQ(label.getText(), "R1.0.0");
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(0, 0, 70, 20));
    EXPECT_EQ(label.getFont().getTypefaceName(), "Verdana");
    // Exact comparison works because both sides are the same float constant; 16.6 as a double
    // would differ.
    EXPECT_EQ(label.getFont().getHeight(), 16.6f);
    EXPECT_EQ(label.getFont().getStyleFlags(), juce::Font::plain);
    EXPECT_EQ(label.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_FALSE(label.isEditableOnSingleClick());
    EXPECT_FALSE(label.isEditableOnDoubleClick());
    EXPECT_EQ(label.findColour(juce::Label::textColourId).getARGB(), 0xfffbfbfbu);
    EXPECT_EQ(label.findColour(juce::Label::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ(label.findColour(juce::Label::outlineColourId).getAlpha(), 0);
}

TEST(VersionLabel, SetVersionTextShowsTheTextAndTellsNoListener)
{
    kGUIPluginVersion version;
    auto& label = innerLabel(version);
    LabelRecorder recorder;
    label.addListener(&recorder);
    int onTextChanges = 0;
    // A second way to hear of changes, apart from the listener list, so both are checked.
    label.onTextChange = [&] { ++onTextChanges; };

    // The label starts at R1.0.0, so each of the three texts is a real change and would be
    // notified if notifying were on. The empty one shows that the text can be cleared.
    for (const char* text : {"R1.2.1", "R1.0.0", ""})
    {
        SCOPED_TRACE(text);
        version.setVersionText(text);
        editortest::pumpMessages();
        EXPECT_EQ(label.getText(), text);
    }
    EXPECT_EQ(recorder.changes, 0);
    EXPECT_EQ(onTextChanges, 0);
    label.removeListener(&recorder);
}

TEST(VersionLabel, ResizingKeepsTheInnerLabelAt70By20InTheTopLeft)
{
    kGUIPluginVersion version;
    // The sizes include one larger than the label and two smaller, down to 0 x 0. The label
    // neither grows with its parent nor shrinks to fit.
    for (const auto bounds :
         {juce::Rectangle<int>(237, 115, 70, 20), juce::Rectangle<int>(0, 0, 200, 50),
          juce::Rectangle<int>(5, 5, 10, 4), juce::Rectangle<int>(0, 0, 0, 0)})
    {
        SCOPED_TRACE(bounds.toString());
        version.setBounds(bounds);
        EXPECT_EQ(innerLabel(version).getBounds(), juce::Rectangle<int>(0, 0, 70, 20));
    }
}

TEST(VersionLabel, DeletingItDeletesTheInnerLabelOnce)
{
    auto version = std::make_unique<kGUIPluginVersion>();
    auto& label = innerLabel(*version);
    // SafePointer turns null when the label is deleted. After the reset below the plain reference
    // is dangling, so only the watch and the counter may be used.
    juce::Component::SafePointer<juce::Label> watch(&label);
    DeletionCounter counter;
    // Needs no removal, because the label is gone before the counter leaves scope.
    label.addComponentListener(&counter);

    version.reset();
    EXPECT_EQ(watch.getComponent(), nullptr);
    EXPECT_EQ(counter.deletions, 1);
}

// Over the overlay's dark grey the glyphs show in the text colour: the font
// matching found a face for "Verdana". Nothing else is drawn, and the
// component itself draws nothing.
TEST(VersionLabel, DrawsItsTextInTheTextColourAndNothingElse)
{
    kGUIPluginVersion version;
    version.setVersionText("R1.2.1");
    const auto dark = juce::Colour(0xff303030);
    const auto painted = editortest::paintToImage(version, dark);

    int textPixels = 0;
    int exact = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 70; ++x)
        {
            const auto pixel = painted.getPixelAt(x, y);
            // Antialiased edges lie between the two colours; none is brighter.
            EXPECT_LE(pixel.getRed(), 0xfb);
            // Counts pixels close to the text colour, so slight blending at the edges is
            // tolerated, while the 0x30 ground is far below the limit.
            if (pixel.getRed() >= 0xf0 && pixel.getGreen() >= 0xf0 && pixel.getBlue() >= 0xf0)
                ++textPixels;
            // At least one pixel must carry the exact colour, as inside a fully covered stroke;
            // near matches alone would also let a slightly different colour pass.
            if (pixel.getARGB() == 0xfffbfbfbu)
                ++exact;
        }
    EXPECT_GT(textPixels, 20);
    EXPECT_GT(exact, 0);
    // Left-justified text of about 50 pixels leaves the right end empty.
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(painted.getPixelAt(69, y), dark) << y;

    // With the label hidden and no ground colour given, anything left in the picture would be
    // drawn by the version component itself.
    innerLabel(version).setVisible(false);
    const auto bare = editortest::paintToImage(version);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 70; ++x)
            ASSERT_EQ(editortest::argbAt(bare, x, y), 0u) << x << ", " << y;
}
