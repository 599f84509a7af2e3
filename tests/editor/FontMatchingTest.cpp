/*
 * Checks that a font family missing from the machine is replaced by an installed one. The first
 * tests look at the names and fonts that FontMatching returns, using JUCE's own list of installed
 * typefaces as the reference. The last two go through ordinary JUCE fonts and labels instead, so
 * they depend on the default look-and-feel being in place, and finish by counting the pixels a
 * label draws.
 */
#include "editor/FontMatching.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
bool isInstalled(const juce::String& family)
{
    return juce::Font::findAllTypefaceNames().contains(family);
}

// Pixels of the label's text colour: the glyphs JUCE drew.
int countTextPixels(const juce::String& family)
{
    // Black on white splits at brightness 0.5, so faint antialiased edges are not counted, and a
    // label that draws no glyphs counts 0.
    juce::Label label({}, "Gain 50.0%");
    label.setFont(juce::Font(family, 15.0f, juce::Font::plain));
    label.setColour(juce::Label::textColourId, juce::Colours::black);
    label.setSize(120, 20);

    const auto image = editortest::paintToImage(label, juce::Colours::white);
    int dark = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getBrightness() < 0.5f)
                ++dark;
    return dark;
}
} // namespace

TEST(FontMatching, FamiliesThePanelNamesResolveToInstalledOnes)
{
    for (const char* family : {"Arial", "Verdana"})
    {
        SCOPED_TRACE(family);
        EXPECT_TRUE(isInstalled(FontMatching::matchedTypefaceName(family)));
    }
}

TEST(FontMatching, ArialMatchesItsMetricCompatibleFaceWhereInstalled)
{
    // The expected name holds only where that face exists, so elsewhere the test is skipped, not
    // failed.
    if (!isInstalled("Liberation Sans"))
        GTEST_SKIP() << "fonts-liberation is not installed";
    EXPECT_EQ(FontMatching::matchedTypefaceName("Arial"), "Liberation Sans");
}

TEST(FontMatching, InstalledFamiliesAndJucePlaceholdersStayAsTheyAre)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    // Stops here on an empty list, because the next check reads its first entry.
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_EQ(FontMatching::matchedTypefaceName(installed[0]), installed[0]);
    EXPECT_EQ(FontMatching::matchedTypefaceName(juce::Font::getDefaultSansSerifFontName()),
              juce::Font::getDefaultSansSerifFontName());
}

TEST(FontMatching, MatchedFontKeepsHeightAndStyle)
{
    // Both style flags are set, so losing either one when the typeface is swapped shows.
    const juce::Font arial("Arial", 12.0f, juce::Font::bold | juce::Font::italic);
    const auto matched = FontMatching::withMatchedTypeface(arial);
    EXPECT_EQ(matched.getTypefaceName(), FontMatching::matchedTypefaceName("Arial"));
    EXPECT_EQ(matched.getHeight(), 12.0f);
    EXPECT_TRUE(matched.isBold());
    EXPECT_TRUE(matched.isItalic());
}

TEST(FontMatching, TheDefaultLookDrawsMissingFamiliesWithTheMatchedFace)
{
    // JUCE asks the default look-and-feel for every font's typeface; without
    // the matching it would be an "Arial" face with no glyphs of its own.
    for (const char* family : {"Arial", "Verdana"})
    {
        SCOPED_TRACE(family);
        const auto typeface = juce::Font(family, 15.0f, juce::Font::plain).getTypefacePtr();
        // Ends the test on null, since the next line dereferences the pointer.
        ASSERT_NE(typeface, nullptr);
        EXPECT_EQ(typeface->getName(), FontMatching::matchedTypefaceName(family));
    }
}

TEST(FontMatching, LabelsInMissingFamiliesShowTheirText)
{
    // The tests' default look-and-feel is the editor's, as in the plug-in.
    for (const char* family : {"Arial", "Verdana"})
    {
        SCOPED_TRACE(family);
        EXPECT_GT(countTextPixels(family), 20);
    }
}
