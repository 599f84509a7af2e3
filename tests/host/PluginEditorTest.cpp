// The editor of the real binary, opened by the project's own host in X11
// windows and idled as a host does: what the window shows, what user clicks
// sent through the X server send to the host, and opening and closing under
// load. The test's thread is the host's editor thread. Needs an X display
// (CTest runs under xvfb-run); counts the process's threads, so it has an
// executable of its own.

#include "HostTestSupport.h"
#include "PanelPicture.h"
#include "tools/X11HostWindow.h"

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

namespace
{
using namespace hosttest;
using ovhost::AutomationEvent;
using ovhost::WindowImage;
using ovhost::X11HostWindow;

// Away from the screen's top left corner, where windows of other tests on
// the same display would appear.
constexpr int windowX = 700;
constexpr int windowY = 400;

constexpr int listenerIndex = 4;

int threadCount()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task"))
    {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(dir);
    }
    return count;
}

// The version text's colour; nothing else on the panel is this light.
bool nearWhite(std::uint32_t rgb)
{
    return std::min({red(rgb), green(rgb), blue(rgb)}) >= 0xf0;
}

bool nearBlack(std::uint32_t rgb)
{
    return std::max({red(rgb), green(rgb), blue(rgb)}) <= 0x20;
}

bool lightGrey(std::uint32_t rgb)
{
    const auto low = std::min({red(rgb), green(rgb), blue(rgb)});
    const auto high = std::max({red(rgb), green(rgb), blue(rgb)});
    return low >= 0xa0 && high <= 0xe8 && high - low <= 0x10;
}

// One instance with its editor in a window of the test host.
class EditorSession final
{
public:
    explicit EditorSession(ovhost::PluginLibrary& library, int yOffset = 0)
        : window(panelWidth, panelHeight, hostBackground, windowX, windowY + yOffset),
          plugin(ovhost::PluginInstance::create(library))
    {
        if (plugin == nullptr)
            throw ovhost::HostError("the plug-in gave no instance");
        plugin->open(44100.0f, 512);
    }

    bool open(void* display = nullptr)
    {
        return plugin->editorRect().has_value() && plugin->openEditor(window.window(), display);
    }

    // Idles as a host does until the condition holds; false if it never
    // does within the bound (some seconds, for a loaded machine).
    bool idleUntil(const std::function<bool()>& condition)
    {
        for (int idle = 0; idle < maxIdles; ++idle)
        {
            plugin->idleEditor();
            if (condition())
                return true;
            std::this_thread::sleep_for(idleInterval);
        }
        return false;
    }

    // Idles until two pictures in a row are the same, after the panel has
    // appeared; returns the picture.
    WindowImage settled()
    {
        std::optional<WindowImage> last;
        std::optional<WindowImage> picture;
        idleUntil(
            [&]
            {
                picture = window.capture();
                const bool same =
                    last.has_value() && last->pixels() == picture->pixels() && panelShows(*picture);
                last = picture;
                return same;
            });
        return *picture;
    }

    void idleAFewTimes()
    {
        for (int idle = 0; idle < 10; ++idle)
        {
            plugin->idleEditor();
            std::this_thread::sleep_for(idleInterval);
        }
    }

    // The window first: it prepares the display for the plug-in, and the
    // plug-in (with its editor) goes before it.
    X11HostWindow window;
    std::unique_ptr<ovhost::PluginInstance> plugin;

private:
    static constexpr int maxIdles = 1000;
    static constexpr auto idleInterval = std::chrono::milliseconds(5);
};

class PluginEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ovhost::XErrorLog::install();
        ovhost::XErrorLog::clear();
        threadsBefore = threadCount();
    }

    // No X error anywhere in the process, from the test host's connection
    // or the plug-in's.
    void TearDown() override { EXPECT_EQ(ovhost::XErrorLog::errors(), std::vector<std::string>{}); }

    EditorSession& openSession()
    {
        session.emplace(library);
        EXPECT_TRUE(session->open());
        return *session;
    }

    // After every instance went, JUCE with it.
    void expectThreadsAsBefore()
    {
        EXPECT_EQ(settledCount(threadCount, threadsBefore), threadsBefore);
    }

    ovhost::PluginLibrary library{pluginPath};
    int threadsBefore = 0;
    std::optional<EditorSession> session;
};

TEST_F(PluginEditorTest, TheEditorRectangleIs450By223)
{
    auto plugin = ovhost::PluginInstance::create(library);
    ASSERT_NE(plugin, nullptr);
    const auto rect = plugin->editorRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, panelHeight);
    EXPECT_EQ(rect->right, panelWidth);
}

TEST_F(PluginEditorTest, WithoutAnXDisplayTheEditorDoesNotOpen)
{
    // JUCE looks for the display when it starts with the first instance.
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    {
        auto plugin = ovhost::PluginInstance::create(library);
        ASSERT_NE(plugin, nullptr);
        plugin->editorRect();
        EXPECT_FALSE(plugin->openEditor(0x200001));
        plugin->idleEditor();
        plugin->closeEditor();
        EXPECT_EQ(plugin->text(vst::effGetVendorString), "Orvane");
    }
    setenv("DISPLAY", display.c_str(), 1);
    expectThreadsAsBefore();
}

TEST_F(PluginEditorTest, AfterAFewIdlesTheWindowShowsThePanel)
{
    auto& s = openSession();
    const auto picture = s.settled();
    EXPECT_TRUE(panelShows(picture));
    // The panel's light grey face between the controls, inside its
    // near-black surround.
    EXPECT_TRUE(lightGrey(picture.pixel(25, 60))) << std::hex << picture.pixel(25, 60);
    EXPECT_TRUE(nearBlack(picture.pixel(2, 2))) << std::hex << picture.pixel(2, 2);
}

TEST_F(PluginEditorTest, SomeHostsPassTheirDisplayAlong)
{
    session.emplace(library);
    ASSERT_TRUE(session->open(session->window.display()));
    const auto picture = session->settled();
    EXPECT_TRUE(panelShows(picture));
}

TEST_F(PluginEditorTest, HostAutomationMovesTheListenerAndSendsNothingBack)
{
    auto& s = openSession();
    const auto before = s.settled();

    s.plugin->setParameter(listenerIndex, 0.9f);
    EXPECT_TRUE(s.idleUntil(
        [&]
        {
            const auto now = s.window.capture();
            return !sameArea(now, before, listenerWell) && !sameArea(now, before, listenerBar);
        }));
    s.idleAFewTimes();
    EXPECT_TRUE(s.plugin->automation().empty());
}

struct BarClick
{
    const char* bar;
    Area area;
    std::int32_t index;
    int x; // in the bar
};

TEST_F(PluginEditorTest, AClickOnABarAutomatesItsParameterWithXOver121OnTheIdlingThread)
{
    const BarClick clicks[] = {
        {"EarlySize", earlySizeBar, 0, 30},
        {"Decay", decayBar, 2, 100},
        {"Listener", listenerBar, 4, 0},
        {"Volume", volumeBar, 6, 77},
    };
    auto& s = openSession();
    s.settled();

    for (const auto& click : clicks)
    {
        s.plugin->clearAutomation();
        s.window.click(click.area.x + click.x, click.area.middleY());
        EXPECT_TRUE(s.idleUntil([&] { return !s.plugin->automation().empty(); })) << click.bar;
        s.idleAFewTimes();

        // The bar's value x / 121 in double, sent as the nearest float.
        const float expected = static_cast<float>(click.x / 121.0);
        EXPECT_EQ(s.plugin->automation(), (std::vector<AutomationEvent>{
                                              {click.index, expected, std::this_thread::get_id()}}))
            << click.bar;
        EXPECT_EQ(s.plugin->getParameter(click.index), expected) << click.bar;
    }
}

TEST_F(PluginEditorTest, AClickOnTheLeftSwitchSendsRightAndStereoOffThenLeftOn)
{
    auto& s = openSession();
    s.settled();

    s.window.click(leftSwitch.middleX(), leftSwitch.middleY());
    EXPECT_TRUE(s.idleUntil([&] { return s.plugin->automation().size() >= 3; }));
    s.idleAFewTimes();
    const auto gui = std::this_thread::get_id();
    EXPECT_EQ(s.plugin->automation(),
              (std::vector<AutomationEvent>{{9, 0.0f, gui}, {10, 0.0f, gui}, {8, 1.0f, gui}}));
}

TEST_F(PluginEditorTest, TheInfoButtonShowsTheOverlayWithTheVersion)
{
    auto& s = openSession();
    const auto before = s.settled();
    EXPECT_EQ(countPixels(before, versionLabel, nearWhite), 0);

    s.window.click(infoButton.middleX(), infoButton.middleY());
    EXPECT_TRUE(
        s.idleUntil([&] { return countPixels(s.window.capture(), versionLabel, nearWhite) > 0; }));
    // The overlay lies over the controls.
    EXPECT_FALSE(sameArea(s.window.capture(), before, listenerBar));
    EXPECT_TRUE(s.plugin->automation().empty());
}

TEST_F(PluginEditorTest, ClosedWhileABarsTextIsBeingTypedTheNextEditorStillTakesClicks)
{
    auto& s = openSession();
    s.settled();

    // A double-click opens the bar's text editor, which takes the input
    // while it is open. The first press sets the value; that settles first,
    // as it does at a human's pace.
    s.window.click(dryWetBar.x + 40, dryWetBar.middleY());
    const auto valueSet = s.settled();
    s.window.click(dryWetBar.x + 40, dryWetBar.middleY());
    EXPECT_TRUE(s.idleUntil([&] { return !sameArea(s.window.capture(), valueSet, dryWetBar); }))
        << "no text editor opened";
    s.plugin->closeEditor();

    ASSERT_TRUE(s.open());
    s.settled();
    s.plugin->clearAutomation();
    s.window.click(earlySizeBar.x + 90, earlySizeBar.middleY());
    EXPECT_TRUE(s.idleUntil([&] { return !s.plugin->automation().empty(); }));
    EXPECT_EQ(s.plugin->automation().front().index, 0);
}

TEST_F(PluginEditorTest, TheKeyboardFocusGoesBackToTheWindowThatHeldIt)
{
    struct Case
    {
        const char* name;
        bool holderGoes;
    };
    const Case cases[] = {
        {"the host's focus window", false},
        // The hand-back then falls back on the editor's parent.
        {"a focus window that goes while the field is open", true},
    };
    auto& s = openSession();
    s.settled();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto holder = s.window.addFocusChild();

        // JUCE takes the focus on the press; the adapter hands it back.
        s.plugin->clearAutomation();
        s.window.click(decayBar.x + 30, decayBar.middleY());
        EXPECT_TRUE(s.idleUntil([&] { return !s.plugin->automation().empty(); }));
        s.idleAFewTimes();
        EXPECT_EQ(s.window.inputFocus(), holder);

        // The text field takes it, and gives it back when it closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        s.window.click(decayBar.x + 60, decayBar.middleY(), 2, std::chrono::milliseconds(150));
        EXPECT_TRUE(s.idleUntil([&] { return fieldShows(s.window.capture(), decayBar); }));
        const auto focus = s.window.inputFocus();
        EXPECT_NE(focus, holder);
        EXPECT_NE(focus, s.window.window());
        if (c.holderGoes)
            s.window.removeFocusChild();
        s.window.pressKey("Return");
        EXPECT_TRUE(s.idleUntil([&] { return !fieldShows(s.window.capture(), decayBar); }));
        s.idleAFewTimes();
        EXPECT_EQ(s.window.inputFocus(), c.holderGoes ? s.window.window() : holder);
        s.window.removeFocusChild();
    }
}

TEST_F(PluginEditorTest, OpenedAndClosedTwentyTimesLeavesNothingBehind)
{
    {
        EditorSession s(library);
        for (int round = 0; round < 20; ++round)
        {
            ASSERT_TRUE(s.open()) << round;
            s.idleAFewTimes();
            s.plugin->closeEditor();
        }
        // Closed, the host window shows its own background again.
        const auto picture = s.window.capture();
        EXPECT_EQ(
            countPixels(picture, wholePanel, [](std::uint32_t p) { return p != hostBackground; }),
            0);
    }
    expectThreadsAsBefore();
}

TEST_F(PluginEditorTest, TwoInstancesHaveAnEditorEachAtOnce)
{
    {
        EditorSession first(library);
        EditorSession second(library, panelHeight + 20);
        ASSERT_TRUE(first.open());
        ASSERT_TRUE(second.open());
        const auto firstBefore = first.settled();
        const auto secondBefore = second.settled();

        // Automation of one instance shows only in its own panel; idling
        // either editor runs JUCE for both.
        second.plugin->setParameter(listenerIndex, 0.1f);
        EXPECT_TRUE(first.idleUntil(
            [&] { return !sameArea(second.window.capture(), secondBefore, listenerWell); }));
        EXPECT_TRUE(sameArea(first.window.capture(), firstBefore, listenerWell));

        // With the first one closed, the second still works.
        first.plugin->close();
        second.window.click(earlySizeBar.x + 60, earlySizeBar.middleY());
        EXPECT_TRUE(second.idleUntil([&] { return !second.plugin->automation().empty(); }));
        EXPECT_EQ(second.plugin->automation().front().index, 0);
        second.plugin->closeEditor();
    }
    expectThreadsAsBefore();
}

TEST_F(PluginEditorTest, WithTwoEditorsTheFocusIsNeverHandedToTheOtherOne)
{
    {
        EditorSession first(library);
        EditorSession second(library, panelHeight + 20);
        ASSERT_TRUE(first.open());
        ASSERT_TRUE(second.open());
        first.settled();
        second.settled();
        const auto holder = first.window.inputFocus();

        // JUCE's loop is shared: the first editor's idles serve a click on
        // the second panel, and JUCE takes the focus for the second's window
        // meanwhile; the second's idle hands it back.
        second.window.click(decayBar.x + 30, decayBar.middleY());
        first.idleAFewTimes();
        second.idleAFewTimes();
        EXPECT_EQ(first.window.inputFocus(), holder);

        // The first editor's hand-back after a click of its own.
        first.window.click(decayBar.x + 30, decayBar.middleY());
        first.idleAFewTimes();
        EXPECT_EQ(first.window.inputFocus(), holder);
    }
    expectThreadsAsBefore();
}

TEST_F(PluginEditorTest, ClosingThePluginWithItsEditorOpenClosesTheEditorFirst)
{
    for (int round = 0; round < 2; ++round)
    {
        EditorSession s(library);
        ASSERT_TRUE(s.open()) << round;
        s.settled();
        s.plugin->close();
        // The host window is still there; the editor's window is not.
        const auto picture = s.window.capture();
        EXPECT_EQ(
            countPixels(picture, wholePanel, [](std::uint32_t p) { return p != hostBackground; }),
            0)
            << round;
        // JUCE went with the last instance and comes back for the next.
        EXPECT_EQ(settledCount(threadCount, threadsBefore), threadsBefore) << round;
    }
}

TEST_F(PluginEditorTest, AudioKeepsRunningWhileTheEditorOpensAndCloses)
{
    {
        EditorSession s(library);
        s.plugin->resume();

        std::atomic<bool> stop{false};
        std::atomic<int> blocksDone{0};
        std::atomic<bool> allFinite{true};
        std::thread audio(
            [&]
            {
                StereoBlock block(256);
                while (!stop)
                {
                    // Automation played back on the audio thread, which
                    // the open panel follows.
                    s.plugin->setParameter(listenerIndex,
                                           static_cast<float>(blocksDone % 100) / 100.0f);
                    fillTestSignal(block.inL, block.inR);
                    s.plugin->process(block.inputs, block.outputs, 256);
                    for (std::size_t i = 0; i < block.outL.size(); ++i)
                        if (!std::isfinite(block.outL[i]) || !std::isfinite(block.outR[i]))
                            allFinite = false;
                    ++blocksDone;
                }
            });

        // Each state, open and closed, lasts until the audio thread has
        // processed more blocks.
        const auto audioMovesOn = [&](const char* state, int round)
        {
            const int start = blocksDone;
            EXPECT_TRUE(s.idleUntil([&] { return blocksDone >= start + 10; }))
                << state << " " << round;
        };
        for (int round = 0; round < 10; ++round)
        {
            ASSERT_TRUE(s.open()) << round;
            audioMovesOn("open", round);
            s.plugin->closeEditor();
            audioMovesOn("closed", round);
        }
        stop = true;
        audio.join();
        EXPECT_TRUE(allFinite);
        EXPECT_TRUE(s.plugin->automation().empty()) << "the panel echoed the host's automation";
    }
    expectThreadsAsBefore();
}
} // namespace
