// The window's events as the game sees them: pointer with y up, back key, pause and focus,
// closing, and F12 screenshots. Events are made by hand and handed to the loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gl_fixture.h"
#include "ui_pass_scenes.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/desktop_loop.h"
#include "platform/ui/input.h"

namespace gridlot {
namespace {

using testing_gl::GlTest;

// Hands hand-made SDL events to a DesktopLoop and checks what comes out: pointer and key input,
// pause and focus calls on components, the quit flag, screenshot files and the rate of drawing.
// Input and screenshots take effect in the Frame that follows HandleEvent, while pause and focus
// calls are made within HandleEvent itself. The recorder component notes those calls in order. The
// last two tests need no window and cover screenshot numbering and the parsing of window sizes.
struct ApplicationRecorder : Component {
  std::vector<std::string> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

// The event starts zeroed, and only the type and the window event kind are filled in.
SDL_Event WindowEvent(Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  return event;
}

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// for moves, button for presses and releases. As in SDL, y counts down from the top.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x, event.motion.y = y;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x, event.button.y = y;
  }
  return event;
}

SDL_Event Key(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  return event;
}

// Builds a loop on the shared GL window with its own engine and an empty screenshot folder, and
// adds a recorder to note application calls.
struct DesktopLoopTest : GlTest {
  Engine engine;
  // One folder per test: ctest runs the tests of this fixture side by side, and a shared folder
  // would be emptied by one test's set-up while another writes its screenshots.
  std::filesystem::path folder = std::filesystem::path(GRIDLOT_BINARY_DIR) / "desktop_loop_test" /
                                 testing::UnitTest::GetInstance()->current_test_info()->name();
  // Declared after the engine, so it is destroyed first. The loop works on that engine and must
  // not outlive it.
  std::unique_ptr<DesktopLoop> loop;
  ApplicationRecorder* recorder = nullptr;

  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base set-up returns only from the base function, so it has to be checked here
    // before the window is used.
    if (IsSkipped()) return;
    // Screenshots left by an earlier run would shift the numbers the F12 test expects.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    DesktopLoopOptions options;
    options.screenshotFolder = folder;
    loop = std::make_unique<DesktopLoop>(*testing_gl::Gl().window, engine, renderer(), options);
    recorder = GameObject::Create("Recorder")->AddComponent<ApplicationRecorder>();
    loop->Frame(1.0f / 60);  // the recorder has started
    // Forgets whatever was called during start-up, so the tests see only the calls their own
    // events cause.
    recorder->calls.clear();
  }
};

// All four events go in before a single frame, which must deliver them in order rather than keep
// only the last. SDL's y is turned over: in a window 960 pixels high, 200 from the top becomes
// 760.
TEST_F(DesktopLoopTest, MouseBecomesThePointerInPixelsFromTheBottom) {
  const int height = testing_gl::Gl().window->drawableHeight();
  loop->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  loop->HandleEvent(Mouse(SDL_MOUSEMOTION, 130, 180));
  loop->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 160, 150));
  loop->HandleEvent(Mouse(SDL_MOUSEMOTION, 400, 400));  // not pressed: no pointer event
  loop->Frame(1.0f / 60);
  const std::vector<InputEvent>& events = Input::FrameEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerDown);
  EXPECT_EQ(events[0].position, (Vector2{100, float(height - 200)}));
  EXPECT_EQ(events[1].kind, InputEvent::Kind::PointerMove);
  EXPECT_EQ(events[1].position, (Vector2{130, float(height - 180)}));
  EXPECT_EQ(events[2].kind, InputEvent::Kind::PointerUp);
  EXPECT_EQ(events[2].position, (Vector2{160, float(height - 150)}));
}

TEST_F(DesktopLoopTest, EscapeAndBackspaceAreTheBackKey) {
  loop->HandleEvent(Key(SDLK_ESCAPE));
  loop->Frame(1.0f / 60);
  EXPECT_TRUE(Input::BackKeyThisFrame());
  // A frame with no new key must clear the flag, or one press would count as back again and again.
  loop->Frame(1.0f / 60);
  EXPECT_FALSE(Input::BackKeyThisFrame());
  loop->HandleEvent(Key(SDLK_BACKSPACE));
  loop->Frame(1.0f / 60);
  EXPECT_TRUE(Input::BackKeyThisFrame());
}

TEST_F(DesktopLoopTest, LosingFocusPausesOnceAndComingBackResumes) {
  loop->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Losing focus has already paused the game, so minimising must not add a second pause.
  loop->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(loop->paused());
  loop->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  loop->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(loop->paused());
  // The order matters: blur comes before pause on the way out, and resume before focus on the way
  // back.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_FALSE(loop->quitRequested());
}

TEST_F(DesktopLoopTest, ClosingTheWindowPausesSoTheGameSavesThenQuits) {
  loop->HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(loop->quitRequested());
  // No frame has run since the close event, so the pause that lets the game save has already
  // reached the components.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"blur", "pause"}));
  // Already paused (minimised first): closing does not pause twice.
  recorder->calls.clear();
  // SDL usually follows the closing of the last window with SDL_QUIT, so the loop has to cope with
  // both.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  loop->HandleEvent(quit);
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(DesktopLoopTest, F12WritesNumberedScreenshots) {
  // Numbering goes by file name alone, so text content is enough to take number 7 and make the
  // next one 8.
  std::ofstream(folder / "screenshot_0007.png") << "an older one";
  loop->HandleEvent(Key(SDLK_F12));
  loop->Frame(1.0f / 60);
  loop->HandleEvent(Key(SDLK_F12));
  loop->Frame(1.0f / 60);
  EXPECT_TRUE(std::filesystem::exists(folder / "screenshot_0008.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "screenshot_0009.png"));
  // The size check rules out an empty or cut-off file.
  EXPECT_GT(std::filesystem::file_size(folder / "screenshot_0009.png"), 1000u);
}

// A caption that grows and shrinks every frame, as the home screen's pill breathes.
struct Breathing : Component {
  float time = 0;
  void Update() override {
    // Advances by a set amount per update instead of reading a clock. The scale swings between
    // 0.95 and 1.05.
    time += 1.0f / 60;
    const float scale = 1.0f + 0.05f * std::sin(time * 4);
    transform()->SetLocalScale({scale, scale, 1});
  }
};

// A looping interface change without input is drawn at the decoration rate once it has gone on
// for a while; a press brings every tick back at once.
TEST_F(DesktopLoopTest, ALoopingDecorationIsDrawnAtItsOwnRateUntilInputComes) {
  Text* caption = nullptr;
  ui_scenes::AddCaption(ui_scenes::MakeCanvas(), "Tap to play", Color::White(), {0, -200}, {400, 80}, 56,
                        TextAnchor::MiddleCenter, &caption);
  ASSERT_NE(caption, nullptr);
  caption->gameObject()->AddComponent<Breathing>();
  DesktopLoopOptions options;
  options.screenshotFolder = folder;
  // Low limits keep the test short: after 0.3 s of change without input, drawing falls to 5 frames
  // a second.
  options.decorationFrameRate = 5;
  options.decorationAfterSeconds = 0.3;
  // The new loop is built before the assignment destroys the old one, so for a moment both exist
  // on the same window.
  loop = std::make_unique<DesktopLoop>(*testing_gl::Gl().window, engine, renderer(), options);
  using Clock = std::chrono::steady_clock;
  // Steps the loop in real time and returns how many frames were drawn and how many ticks ran in
  // that span. It takes differences because the report counts from the loop's start.
  const auto run_for = [&](double seconds) {
    const long drawn_before = loop->report().drawnFrames, ticks_before = loop->report().frames;
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
      loop->Step();
      // A short sleep keeps the wait from spinning while still calling Step far more often than
      // the drawing rate.
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return std::pair{loop->report().drawnFrames - drawn_before, loop->report().frames - ticks_before};
  };
  // 0.25 s is under the 0.3 s limit, so nothing may be held back yet.
  const auto [first_drawn, first_ticks] = run_for(0.25);
  EXPECT_EQ(first_drawn, first_ticks) << "at first every tick is drawn";
  // Takes the total to 0.45 s, past the limit. This span holds both rates, so its counts are not
  // used.
  run_for(0.2);
  // 0.6 s at 5 a second is about 3 drawn frames, and the bounds of 1 and 5 leave room for timing.
  // More than 12 ticks shows that the game keeps running while drawing slows.
  const auto [quiet_drawn, quiet_ticks] = run_for(0.6);
  EXPECT_GT(quiet_ticks, 12);
  EXPECT_GE(quiet_drawn, 1);
  EXPECT_LE(quiet_drawn, 5) << "about 5 a second";
  EXPECT_GT(loop->report().heldFrames, 0);
  loop->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  // 0.15 s ends before the 0.3 s limit can be reached again.
  const auto [pressed_drawn, pressed_ticks] = run_for(0.15);
  EXPECT_EQ(pressed_drawn, pressed_ticks) << "after a press every tick is drawn";
}

TEST(ScreenshotNames, TheNextNumberFollowsTheHighestAndIgnoresOtherFiles) {
  const std::filesystem::path folder = std::filesystem::path(GRIDLOT_BINARY_DIR) / "screenshot_names_test";
  std::filesystem::remove_all(folder);
  // The folder has just been removed, so this also shows that a missing one is no error.
  EXPECT_EQ(NextScreenshotPath(folder).filename(), "screenshot_0001.png") << "a missing folder starts at 1";
  std::filesystem::create_directories(folder);
  // Only 2 and 12 count: 12ab is not a plain number and 0099 has the wrong extension. The highest
  // decides, so the gap between 2 and 12 is not filled.
  for (const char* name : {"screenshot_0002.png", "screenshot_0012.png", "screenshot_12ab.png", "screenshot_0099.jpg",
                           "notes.txt"}) {
    std::ofstream(folder / name) << "x";
  }
  EXPECT_EQ(NextScreenshotPath(folder).filename(), "screenshot_0013.png");
}

TEST(WindowSize, ParsesWidthByHeight) {
  struct SizeCase {
    const char* text;
    bool ok;
    int width, height;
  };
  // Either case of x is accepted. Refused are a missing side, zero, a negative, trailing text,
  // letters, and 99999, so there is an upper limit as well.
  const SizeCase cases[] = {{"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"540", false, 0, 0},
                            {"x960", false, 0, 0},        {"540x", false, 0, 0},          {"0x960", false, 0, 0},
                            {"-5x10", false, 0, 0},       {"540x960x2", false, 0, 0},      {"abcxdef", false, 0, 0},
                            {"99999x10", false, 0, 0}};
  for (const SizeCase& c : cases) {
    int width = 0, height = 0;
    EXPECT_EQ(ParseWindowSize(c.text, width, height), c.ok) << c.text;
    // The output values are compared only on success. The test promises nothing about them after a
    // refusal.
    if (c.ok) {
      EXPECT_EQ(width, c.width) << c.text;
      EXPECT_EQ(height, c.height) << c.text;
    }
  }
}

}  // namespace
}  // namespace gridlot
