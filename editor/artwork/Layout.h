#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the artwork's features lie: the components are placed over them.
// (juce::Rectangle has no constexpr constructor, hence inline const.)
namespace artwork::layout
{
constexpr int panelWidth = 450;
constexpr int panelHeight = 223;

// The light grey panel, border included: x 20..427, y 17..161.
inline const juce::Rectangle<int> panel{20, 17, 408, 145};
constexpr int borderWidth = 2;

// The three display wells, 121 x 61, and the separators between them.
inline const juce::Rectangle<int> wells[] = {
    {32, 38, 121, 61}, {164, 38, 121, 61}, {296, 38, 121, 61}};
constexpr int separatorX[] = {158, 290};
constexpr int separatorTop = 38;
constexpr int separatorBottom = 157;

// Caption rows under the wells: capitals from the first row to the baseline,
// descenders down to the last row (y 101-110 and y 131-140).
constexpr float captionCapHeight = 7.0f;
constexpr float upperCaptionBaseline = 108.0f;
constexpr float lowerCaptionBaseline = 138.0f;

// The top row: the power frame, the L and R letters with their bracket, the
// Input caption and its rule, the Gain caption before the Volume bar.
inline const juce::Rectangle<int> powerFrame{32, 20, 40, 13}; // x 32..71, y 20..32
constexpr int topRowCentreY = 26;
constexpr float topCaptionBaseline = 30.0f; // capitals on rows 23..29
constexpr int inputRuleLeft = 182;
constexpr int inputRuleRight = 266;
constexpr float gainCaptionLeft = 272.0f;

// Under the panel: the maker's logo (what the invisible info button at
// 45, 166, 130 x 55 covers) and the product's name.
inline const juce::Rectangle<float> logoArea{48.0f, 176.0f, 118.0f, 34.0f};
constexpr float productNameLeft = 237.0f;
constexpr float productNameRight = 371.0f; // the ink ends on column 370
} // namespace artwork::layout
