#include "editor/FontMatching.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>

namespace
{
struct PatternDeleter
{
    void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool isInstalled(const juce::String& family)
{
    static const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    return installed.contains(family, true);
}

// fontconfig's best match for the family, with its aliases and defaults
// applied; empty when it finds none.
juce::String fontconfigMatch(const juce::String& family)
{
    Pattern pattern(FcPatternCreate());
    if (pattern == nullptr)
        return {};
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toRawUTF8()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* matched = nullptr;
    if (match == nullptr ||
        FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch)
        return {};
    return juce::String::fromUTF8(reinterpret_cast<const char*>(matched));
}

juce::String resolve(const juce::String& family)
{
    if (family.isEmpty() || family.startsWithChar('<') || isInstalled(family))
        return family; // JUCE's own placeholders resolve themselves

    if (const auto matched = fontconfigMatch(family); isInstalled(matched))
        return matched;
    return juce::Font::getDefaultSansSerifFontName();
}
} // namespace

namespace FontMatching
{
juce::String matchedTypefaceName(const juce::String& family)
{
    // Asked for on every paint of a label; the answers do not change while
    // the process runs.
    static std::mutex lock;
    static std::map<juce::String, juce::String> known;

    const std::lock_guard guard(lock);
    const auto found = known.find(family);
    if (found != known.end())
        return found->second;
    return known.emplace(family, resolve(family)).first->second;
}

juce::Font withMatchedTypeface(const juce::Font& font)
{
    juce::Font matched(font);
    matched.setTypefaceName(matchedTypefaceName(font.getTypefaceName())); // keeps height and style
    return matched;
}
} // namespace FontMatching
