// The eleven parameters of a processor: names, defaults, texts, what
// setParameter stores, out-of-range indices and the change messages.
#include "PluginTestSupport.h"

#include "plugin/ParameterText.h"

#include <clocale>
#include <cmath>
#include <limits>

using namespace plugintest;

namespace
{
// One expected row. The text is spelled out instead of derived from the value, so the formatting
// is checked independently of the code that produces it.
struct ParameterDefault
{
    int index;
    const char* name;
    float value;
    const char* text;
};

constexpr ParameterDefault defaults[] = {
    {0, "EarlySize", 0.5f, "0.50"},      {1, "LateSize", 0.5f, "0.50"},
    {2, "Decay", 0.5f, "0.50"},          {3, "Diffusion", 0.5f, "0.50"},
    {4, "Listener", 0.5f, "0.50"},       {5, "Dry-Wet", 0.5f, "0.50"},
    {6, "Volume", 0.5f, "0.50"},         {7, "On-Off", 1.0f, "1.00"},
    {8, "Left On-Off", 0.0f, "0.00"},    {9, "Right On-Off", 0.0f, "0.00"},
    {10, "Stereo On-Off", 1.0f, "1.00"},
};
} // namespace

TEST(Parameters, NewProcessorReportsTheTableAndItsDefaults)
{
    DemoJuceFilter filter;
    ASSERT_EQ(filter.getNumParameters(), 11);

    for (const auto& expected : defaults)
    {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(filter.getParameterName(expected.index), juce::String(expected.name));
        // Comparing bit patterns is stricter than comparing floats: it tells -0.0 from 0.0, which
        // == treats as equal.
        EXPECT_EQ(bitsOf(filter.getParameter(expected.index)), bitsOf(expected.value));
        EXPECT_EQ(filter.getParameterText(expected.index), juce::String(expected.text));
    }
}

TEST(Parameters, IndicesOutsideTheTableReadAsZeroAndEmpty)
{
    DemoJuceFilter filter;
    // -1 and 11 are the nearest indices on either side of the table 0..10. The two integer
    // extremes catch a check that does arithmetic on the index before comparing it.
    for (const int index :
         {-1, 11, 12, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(filter.getParameterName(index), juce::String());
        EXPECT_EQ(filter.getParameterText(index), juce::String());
        EXPECT_EQ(bitsOf(filter.getParameter(index)), bitsOf(0.0f));
    }
}

TEST(Parameters, SetParameterStoresTheValueBitForBitWithoutRangeChecks)
{
    DemoJuceFilter filter;
    // -3.25, 2.5 and infinity would expose clamping to 0..1, 1.0e-30 would expose flushing or
    // rounding of tiny values, and -0.0 shows its lost sign in the bit comparison alone.
    const float values[] = {0.7f,     -3.25f, 2.5f,
                            1.0e-30f, -0.0f,  std::numeric_limits<float>::infinity()};
    for (int index = 0; index < 11; ++index)
        for (const float value : values)
        {
            filter.setParameter(index, value);
            EXPECT_EQ(bitsOf(filter.getParameter(index)), bitsOf(value)) << index;
        }
}

TEST(Parameters, SetParameterOutsideTheTableChangesNothing)
{
    DemoJuceFilter filter;
    // One parameter is moved off its default first, so that a reset to defaults would show up as a
    // change too.
    filter.setParameter(3, 0.7f);
    const auto before = observe(filter);

    filter.setParameter(11, 0.25f);
    filter.setParameter(-1, 0.25f);

    EXPECT_EQ(observe(filter), before);
}

TEST(Parameters, TextHasTwoDecimalsRoundedHalfAwayFromZero)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // 0.125 is exact in binary, so its hundredths are exactly 12.5 and become 13; rounding half to
    // even would give "0.12". Likewise 2.625 gives 262.5 and so "2.63". The sign survives even
    // when the digits round to zero, as with -0.001. Large values print the float's exact integer:
    // near 3.0e10 floats are 2048 apart, so the nearest one is 30000001024.
    const Case cases[] = {
        {0.5f, "0.50"},
        {1.0f, "1.00"},
        {0.0f, "0.00"},
        {0.125f, "0.13"},   // an exact binary half rounds up...
        {-0.125f, "-0.13"}, // ...and away from zero when negative
        {0.375f, "0.38"},
        {2.625f, "2.63"},
        {12.345f, "12.35"}, // the float is 12.3450002670288..., above the half
        {0.115f, "0.12"},   // the float is 0.1150000020..., above the half
        {0.7f, "0.70"},
        {0.999f, "1.00"},
        {0.004f, "0.00"},
        {0.005f, "0.00"}, // the float is 0.0049999998..., below the half
        {-0.001f, "-0.00"},
        {-0.0f, "-0.00"},
        {100.0f, "100.00"},
        {16777216.0f, "16777216.00"},
        {3.0e10f, "30000001024.00"},
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.00"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(formatTwoDecimals(c.value), c.text) << c.value;
}

TEST(Parameters, TextIsTheSameUnderAGermanLocale)
{
    // This locale writes a decimal comma, so text produced through the C locale would read "0,13".
    // A machine without the locale fails here instead of passing untested.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not generated";
    const auto german = formatTwoDecimals(0.125f);
    DemoJuceFilter filter;
    filter.setParameter(6, 0.75f);
    const auto germanFromFilter = filter.getParameterText(6);
    // setlocale acts on the whole process, so both texts are collected first and the "C" locale is
    // back before anything is compared or another test runs.
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(german, "0.13");
    EXPECT_EQ(germanFromFilter, juce::String("0.75"));
}

TEST(ParameterMessages, ChangesArriveOnTheMessageThreadMergedIntoOne)
{
    DemoJuceFilter filter;
    // Declared after the filter and therefore destroyed before it, so the counter deregisters from
    // a broadcaster that still exists.
    ChangeCounter counter(filter);

    filter.setParameter(0, 0.1f);
    filter.setParameter(1, 0.2f);
    filter.setParameter(2, 0.3f);
    EXPECT_EQ(counter.count, 0) << "delivered synchronously";

    // The three sets happened before the message loop ran, so their notifications collapse into a
    // single callback.
    deliverPendingMessages();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.lastSource, static_cast<juce::ChangeBroadcaster*>(&filter));

    // Once delivered, the next change sends a new message.
    filter.setParameter(3, 0.4f);
    deliverPendingMessages();
    EXPECT_EQ(counter.count, 2);
}

TEST(ParameterMessages, AnIndexOutsideTheTableStillSendsAMessage)
{
    DemoJuceFilter filter;
    ChangeCounter counter(filter);

    // No stored value changes for this index, yet listeners are still told, so a message does not
    // prove that a parameter moved.
    filter.setParameter(11, 0.5f);
    deliverPendingMessages();
    EXPECT_EQ(counter.count, 1);
}

TEST(ParameterMessages, ValueSetThroughTheHostNotifyingSetterWithoutAHost)
{
    DemoJuceFilter filter;
    ChangeCounter counter(filter);

    // With no callbacks installed, the setter has to store the value itself and still trigger the
    // change message.
    filter.setParameterNotifyingHost(4, 0.9f);
    EXPECT_EQ(bitsOf(filter.getParameter(4)), bitsOf(0.9f));
    deliverPendingMessages();
    EXPECT_EQ(counter.count, 1);
}

namespace
{
// Stands in for the host adapter: it sets the value first, then reports it.
class RecordingHost final : public AudioFilterBase::FilterNativeCallbacks
{
public:
    explicit RecordingHost(AudioFilterBase& filterToDrive) : filter(filterToDrive) {}

    void informHostOfParameterChange(int index, float newValue) override
    {
        // The plain setter is used on purpose: the notifying one would route back into this
        // callback and recurse.
        filter.setParameter(index, newValue);
        reported.emplace_back(index, newValue);
    }

    std::vector<std::pair<int, float>> reported;

private:
    AudioFilterBase& filter;
};
} // namespace

TEST(ParameterMessages, WithAHostTheNotifyingSetterGoesThroughTheHost)
{
    DemoJuceFilter filter;
    RecordingHost host(filter);
    filter.setHostCallbacks(&host);

    filter.setParameterNotifyingHost(5, 0.25f);
    filter.setParameter(6, 0.75f); // a plain set is not reported

    // The host is declared after the filter and dies first, so its pointer is taken out before the
    // scope ends.
    filter.setHostCallbacks(nullptr);
    // Exactly one report shows that the plain set of parameter 6 bypassed the host. It is an
    // ASSERT because the next lines read element 0.
    ASSERT_EQ(host.reported.size(), 1u);
    EXPECT_EQ(host.reported[0].first, 5);
    EXPECT_EQ(bitsOf(host.reported[0].second), bitsOf(0.25f));
    EXPECT_EQ(bitsOf(filter.getParameter(5)), bitsOf(0.25f));
}
