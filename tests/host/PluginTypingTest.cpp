// Typing into the editor's bars as on a desktop: an X session with a window
// manager (openbox, started here when none runs), the host's window on the
// host's own X connection, and one host thread that opens the editor, idles
// it every N ms (Ardour idles every 40) and closes it. Clicks and keys go
// through the X server from the test's thread, at a user's pace. Needs an X
// display (CTest runs under xvfb-run).
//
// OV_TYPING_ATTEMPTS sets the attempts per idle period of the first case (3
// by default); the README gives the longer run.

#include "HostTestSupport.h"
#include "PanelPicture.h"
#include "tools/X11HostWindow.h"
#include "tools/X11WindowManager.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace
{
using namespace hosttest;
using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

constexpr int decayIndex = 2;
constexpr int dryWetIndex = 5;
constexpr int volumeIndex = 6;

constexpr int onOffIndex = 7;
constexpr int leftOnOffIndex = 8;

// A bar's value at a press x pixels into it, as the plug-in stores it (all
// bars are as wide).
float valueAt(int x)
{
    return static_cast<float>(x / static_cast<double>(decayBar.width));
}

// The host's editor thread: opens the editor in the window, idles it every
// period until the host is done with it, then closes it.
class EditorThread final
{
public:
    EditorThread(ovhost::PluginInstance& plugin, unsigned long window, Milliseconds period)
    {
        std::promise<bool> opened;
        auto openedFuture = opened.get_future();
        thread = std::thread(
            [this, &plugin, window, period, opened = std::move(opened)]() mutable
            {
                const bool open = plugin.editorRect().has_value() && plugin.openEditor(window);
                opened.set_value(open);
                if (!open)
                    return;
                while (!done.load())
                {
                    std::this_thread::sleep_for(period);
                    plugin.idleEditor();
                }
                plugin.closeEditor();
            });
        isOpen = openedFuture.get();
    }

    ~EditorThread()
    {
        done = true;
        thread.join();
    }

    EditorThread(const EditorThread&) = delete;
    EditorThread& operator=(const EditorThread&) = delete;

    bool open() const noexcept { return isOpen; }

private:
    std::atomic<bool> done{false};
    bool isOpen = false;
    std::thread thread;
};

// Longer than JUCE's double-click time (400 ms): presses further apart are
// separate gestures, as a user's are, and never count as one more click.
void pauseBetweenGestures()
{
    std::this_thread::sleep_for(600ms);
}

// The i-th of n values from first to last, evenly apart.
Milliseconds spread(Milliseconds first, Milliseconds last, int i, int n)
{
    return n < 2 ? first : first + (last - first) * i / (n - 1);
}

int attemptsPerIdlePeriod()
{
    const char* setting = std::getenv("OV_TYPING_ATTEMPTS");
    const int attempts = setting != nullptr ? std::atoi(setting) : 0;
    return attempts > 0 ? attempts : 3;
}

class PluginTypingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { windowManager = std::make_unique<ovhost::X11WindowManager>(); }
    static void TearDownTestSuite() { windowManager.reset(); }

    void SetUp() override
    {
        ovhost::XErrorLog::install();
        ovhost::XErrorLog::clear();
    }

    // No X error anywhere in the process, under the window manager either.
    void TearDown() override
    {
        closeEditor();
        EXPECT_EQ(ovhost::XErrorLog::errors(), std::vector<std::string>{});
    }

    // A new instance with its editor in a new host window, idled every
    // period; returns once the panel shows and the host window has the
    // keyboard focus, which the window manager gives a new window.
    void openEditor(Milliseconds idlePeriod)
    {
        closeEditor();
        window = std::make_unique<ovhost::X11HostWindow>(panelWidth, panelHeight, hostBackground);
        plugin = ovhost::PluginInstance::create(library);
        ASSERT_NE(plugin, nullptr);
        plugin->open(44100.0f, 512);
        editor = std::make_unique<EditorThread>(*plugin, window->window(), idlePeriod);
        ASSERT_TRUE(editor->open());
        ASSERT_TRUE(eventually([&] { return panelShows(window->capture()); }));
        ASSERT_TRUE(eventually([&] { return hostHasFocus(); }));
    }

    // The editor first, on its thread; then the instance and the window.
    void closeEditor()
    {
        editor.reset();
        plugin.reset();
        window.reset();
    }

    float parameter(int index) { return plugin->getParameter(index); }

    bool hostHasFocus() { return window->inputFocus() == window->window(); }

    bool fieldOpen(const Area& bar) { return fieldShows(window->capture(), bar); }

    void clickBar(const Area& bar, int x, int count = 1, Milliseconds gap = {})
    {
        window->click(bar.x + x, bar.middleY(), count, gap);
    }

    // A click on the bar, and the value it sets arriving at the plug-in.
    void setByClick(const Area& bar, int index, int x)
    {
        pauseBetweenGestures();
        clickBar(bar, x);
        ASSERT_TRUE(eventually([&] { return parameter(index) == valueAt(x); }));
    }

    // Double-clicks the bar at bar-x 60, waits for its text field, then as
    // long as a user takes to start typing.
    void openField(const Area& bar, Milliseconds gap = 150ms)
    {
        pauseBetweenGestures();
        clickBar(bar, 60, 2, gap);
        ASSERT_TRUE(eventually([&] { return fieldOpen(bar); }));
        std::this_thread::sleep_for(300ms);
    }

    // Double-clicks the bar at bar-x 60, waits, types the text and the key.
    // Returns how the field and the parameter were before the typing, for
    // the message of a failure.
    std::string typeInto(const Area& bar, int index, Milliseconds gap, Milliseconds wait,
                         const std::string& text, const std::string& key)
    {
        pauseBetweenGestures();
        clickBar(bar, 60, 2, gap);
        const auto clicked = std::chrono::steady_clock::now();
        const bool opened = eventually([&] { return fieldOpen(bar); }, wait);
        const auto openedAfter =
            std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - clicked);
        std::this_thread::sleep_until(clicked + wait);
        const std::string before =
            std::string("the field ") +
            (opened ? "opened " + std::to_string(openedAfter.count()) + " ms after the clicks"
                    : "did not open") +
            "; before the typing it was " + (fieldOpen(bar) ? "open" : "closed") + ", the value " +
            std::to_string(parameter(index));
        window->type(text);
        window->pressKey(key);
        return before;
    }

    static std::unique_ptr<ovhost::X11WindowManager> windowManager;
    ovhost::PluginLibrary library{pluginPath};
    std::unique_ptr<ovhost::X11HostWindow> window;
    std::unique_ptr<ovhost::PluginInstance> plugin;
    std::unique_ptr<EditorThread> editor;
};

std::unique_ptr<ovhost::X11WindowManager> PluginTypingTest::windowManager;

TEST_F(PluginTypingTest, TypedValuesArriveAtEveryIdlePeriodAndDoubleClickPace)
{
    const int attempts = attemptsPerIdlePeriod();
    for (const Milliseconds idlePeriod : {20ms, 40ms, 100ms})
    {
        openEditor(idlePeriod);
        int arrived = 0;
        for (int i = 0; i < attempts; ++i)
        {
            const auto gap = spread(80ms, 300ms, i, attempts);
            const auto wait = spread(2000ms, 300ms, i, attempts);
            SCOPED_TRACE("idle every " + std::to_string(idlePeriod.count()) + " ms, gap " +
                         std::to_string(gap.count()) + " ms, typed " +
                         std::to_string(wait.count()) + " ms later");
            setByClick(decayBar, decayIndex, 30);
            const auto before = typeInto(decayBar, decayIndex, gap, wait, "75", "Return");
            const bool ok = eventually([&] { return parameter(decayIndex) == 0.75f; });
            EXPECT_TRUE(ok) << before;
            arrived += ok ? 1 : 0;
            EXPECT_TRUE(eventually([&] { return !fieldOpen(decayBar); }));
        }
        std::printf("idle every %3d ms: %d of %d typed values arrived\n",
                    static_cast<int>(idlePeriod.count()), arrived, attempts);
    }
}

TEST_F(PluginTypingTest, TypedTextIsReadAsTheBarReadsItAndEscapeKeepsThePressedValue)
{
    struct Case
    {
        const char* name;
        const Area& bar;
        int index;
        const char* text;
        const char* key;
        float value;
    };
    const Case cases[] = {
        {"-6 Return on Volume", volumeBar, volumeIndex, "-6", "Return", 0.25f},
        {"30% Return on Decay", decayBar, decayIndex, "30%", "Return", 0.3f},
        {"20 Escape on Decay", decayBar, decayIndex, "20", "Escape", valueAt(60)},
    };
    openEditor(40ms);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        setByClick(c.bar, c.index, 30);
        const auto before = typeInto(c.bar, c.index, 150ms, 500ms, c.text, c.key);
        EXPECT_TRUE(eventually([&] { return !fieldOpen(c.bar); })) << before;
        EXPECT_TRUE(eventually([&] { return parameter(c.index) == c.value; })) << before;
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(parameter(c.index), c.value);
    }
}

TEST_F(PluginTypingTest, HostAutomationClosesAnOpenFieldOnlyForItsOwnParameter)
{
    struct Case
    {
        const char* name;
        int automated;
        bool staysOpen;
        float decay;
    };
    const Case cases[] = {
        {"Dry-Wet automated", dryWetIndex, true, 0.75f},
        // The automation's last value.
        {"Decay automated", decayIndex, false, 0.8f},
    };
    openEditor(40ms);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        setByClick(decayBar, decayIndex, 30);
        openField(decayBar);
        window->type("7");

        // The host's automation, from the test's thread, over some idles.
        const auto before = window->capture();
        for (int step = 1; step <= 8; ++step)
        {
            plugin->setParameter(c.automated, static_cast<float>(step) / 10.0f);
            std::this_thread::sleep_for(60ms);
        }
        if (c.staysOpen)
        {
            EXPECT_TRUE(eventually([&] { return !sameArea(window->capture(), before, dryWetBar); }))
                << "the automation did not reach the panel";
            EXPECT_TRUE(fieldOpen(decayBar));
        }
        else
        {
            EXPECT_TRUE(eventually([&] { return !fieldOpen(decayBar); }));
        }

        window->type("5");
        window->pressKey("Return");
        EXPECT_TRUE(eventually([&] { return !fieldOpen(decayBar); }));
        EXPECT_TRUE(eventually([&] { return parameter(decayIndex) == c.decay; }));
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(parameter(decayIndex), c.decay);
    }
}

TEST_F(PluginTypingTest, TheKeyboardStaysWithTheHostExceptWhileAFieldIsOpen)
{
    openEditor(40ms);
    window->listenForKeys();

    struct Click
    {
        const char* name;
        const Area& area;
        int index;
        float value; // that the click sets
    };
    const Click clicks[] = {
        {"a click on a bar", decayBar, decayIndex, valueAt(decayBar.width / 2)},
        {"a click on the power switch", powerSwitch, onOffIndex, 0.0f},
        {"a click on the left switch", leftSwitch, leftOnOffIndex, 1.0f},
    };
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.name);
        pauseBetweenGestures();
        window->click(click.area.middleX(), click.area.middleY());
        // JUCE has taken the focus for its window by the time the click's
        // value arrives; it goes back at the end of that idle.
        EXPECT_TRUE(eventually([&] { return parameter(click.index) == click.value; }));
        EXPECT_TRUE(eventually([&] { return hostHasFocus(); }));
        // The host's shortcuts: a key typed with the pointer still over the
        // panel reaches the host's window.
        const int keysBefore = window->keysReceived();
        window->pressKey("space");
        EXPECT_TRUE(eventually([&] { return window->keysReceived() > keysBefore; }));
    }

    struct Close
    {
        const char* name;
        std::function<void()> close;
    };
    const Close closes[] = {
        {"Return", [&] { window->pressKey("Return"); }},
        {"Escape", [&] { window->pressKey("Escape"); }},
        {"a click on another bar",
         [&]
         {
             pauseBetweenGestures();
             clickBar(listenerBar, 40);
         }},
    };
    for (const auto& close : closes)
    {
        SCOPED_TRACE(close.name);
        openField(decayBar);
        const auto focus = window->inputFocus();
        EXPECT_NE(focus, window->window());
        // The plug-in's own window, not PointerRoot or None.
        EXPECT_GT(focus, 1ul);
        const int keysBefore = window->keysReceived();
        window->type("4");
        close.close();
        EXPECT_TRUE(eventually([&] { return !fieldOpen(decayBar); }));
        EXPECT_TRUE(eventually([&] { return hostHasFocus(); }));
        EXPECT_EQ(window->keysReceived(), keysBefore) << "the typing reached the host";
    }
}
} // namespace
