/*
 * Drives a text front end for a scene: typed lines become taps, typing and key presses, and the
 * visible widgets are printed back as lines. The fixture builds a small login scene and hands the
 * console a string stream, so a test submits commands, steps the world and compares the text or
 * the events the widgets recorded. Submitted lines wait for the next step, while run() answers at
 * once. Later tests cover what is printed over time: only changes, with blinking lines, timers and
 * rows of similar controls condensed. Output accumulates until taken, so tests often discard it
 * before the part they measure.
 */
#include "engine/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/platform.h"
#include "engine/ui.h"

namespace {

using namespace std::chrono_literals;

// Records what a component sees of the back key and of pausing. The frame number is kept so a test
// can tell on which frame the key was down, and that it was down only once.
struct AppProbe : engine::Component {
  std::vector<std::string> log;
  void Update() override {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) log.push_back("back@" + std::to_string(engine::Time::frameCount));
  }
  void OnApplicationPause(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
};

class ConsoleTest : public ::testing::Test {
 protected:
  // The scene is registered before it is loaded, and after the reset. By the end of SetUp, build()
  // has filled probe, id and pw. The check interval is set to 1 so that changes show up within a
  // few steps.
  void SetUp() override {
    w.reset();
    engine::install_fake_platform();
    w.register_scene("Login", [this](engine::Scene& s) { build(s); });
    w.load_scene("Login");
    w.step();
    console.set_check_interval(1);
  }

  // Builds one example of each case the console must tell apart: an empty text, a field with a
  // placeholder, a password, a disabled button, a button inside a hidden panel, and targets that
  // are not widgets. Several tests compare the full list, so adding a visible widget here changes
  // their expected text.
  void build(engine::Scene& s) {
    auto* canvas = s.create("Canvas");
    probe = canvas->AddComponent<AppProbe>();
    canvas->create_child("Title")->AddComponent<engine::Text>("Welcome");
    canvas->create_child("Empty")->AddComponent<engine::Text>("");
    id = canvas->create_child("PlayerID")->AddComponent<engine::InputField>();
    id->set_content_type(engine::ContentType::IntegerNumber);
    id->set_character_limit(10);
    id->onEndEdit.AddListener([this](std::string t) { events.push_back("end " + t); });
    // The placeholder is itself a Text child, but the console shows it inside the field's line, in
    // parentheses, instead of as a line of its own.
    id->set_placeholder(id->gameObject()->create_child("Placeholder")->AddComponent<engine::Text>("Enter ID"));
    pw = canvas->create_child("Password")->AddComponent<engine::InputField>();
    pw->set_content_type(engine::ContentType::Password);
    auto* login = canvas->create_child("LoginBtn");
    auto* b = login->AddComponent<engine::Button>();
    b->onClick.AddListener([this] { events.push_back("login"); });
    login->create_child("Text")->AddComponent<engine::Text>("LOGIN");
    canvas->create_child("Remember")->AddComponent<engine::Toggle>();
    auto* off = canvas->create_child("SignUpBtn");
    off->AddComponent<engine::Button>()->set_interactable(false);
    auto* panel = canvas->create_child("ForgotPanel");
    panel->create_child("OkBtn")->AddComponent<engine::Button>();
    panel->SetActive(false);
    auto* spot = canvas->create_child("Spot");
    auto* trigger = spot->AddComponent<engine::EventTrigger>();
    // The game time is written into the event so the hold test can measure press to release.
    trigger->onPointerDown.AddListener([this] { events.push_back("down@" + std::to_string(engine::Time::time)); });
    trigger->onPointerUp.AddListener([this] { events.push_back("up@" + std::to_string(engine::Time::time)); });
    auto* cell = canvas->create_child("Cell");
    cell->AddComponent<engine::Collider2D>();
    // This click only adds to events and alters nothing on screen, which a later test relies on to
    // get the "changed nothing" answer.
    cell->AddComponent<engine::EventTrigger>()->onPointerClick.AddListener([this] { events.push_back("cell"); });
  }

  // Returns what was printed since the previous call and empties the stream, so an expectation
  // covers only its own stretch of time.
  std::string take_output() {
    std::string s = out.str();
    out.str("");
    return s;
  }

  engine::World& w = engine::world();
  // Must stay declared before console, which is constructed with it; members are initialised in
  // declaration order.
  std::ostringstream out;
  engine::ConsoleFrontEnd console{out};
  AppProbe* probe = nullptr;
  engine::InputField* id = nullptr;
  engine::InputField* pw = nullptr;
  std::vector<std::string> events;
};

TEST_F(ConsoleTest, DescribesWhatIsShownInTreeOrder) {
  // Seven characters become seven asterisks, so the description gives away the length but not the
  // text.
  pw->set_text_from_user("secret1");
  EXPECT_EQ(engine::describe_scene_tree(), (std::vector<std::string>{
                                               "== Login ==",
                                               "text Title: Welcome",
                                               "input PlayerID: (Enter ID)",
                                               "input Password: *******",
                                               "button LoginBtn \"LOGIN\"",
                                               "toggle Remember: off",
                                               "button SignUpBtn [disabled]",
                                               "spot Cell",
                                           }));
}

TEST_F(ConsoleTest, AnObjectCanStandForItsSubtreeInOneLine) {
  auto* grid = w.active_scene()->create("Grid");
  auto* cell = grid->create_child("Cell7")->AddComponent<engine::Button>();
  cell->onClick.AddListener([this] { events.push_back("cell7"); });
  // The text spans two lines, and the console joins them with " / " to keep one line per object.
  // The subtree is left out of the description, so Cell7 must not appear.
  grid->AddComponent<engine::ConsoleLine>()->describe = [] { return std::string("1 (7)\n3"); };
  const auto lines = engine::describe_scene_tree();
  EXPECT_EQ(lines.back(), "text Grid: 1 (7) / 3");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Cell7") != std::string::npos; }), 0);
  // What it stands for can still be tapped by name.
  console.run("tap Cell7");
  w.step();
  EXPECT_EQ(events, std::vector<std::string>{"cell7"});
}

TEST_F(ConsoleTest, CommandsBecomeInputInTheFrameTheyRun) {
  // The field takes digits only and at most ten: the x is dropped, leaving 9876543210123, and the
  // last three digits are cut.
  console.submit("type PlayerID 98765x43210123");
  console.submit("tap LoginBtn");
  console.submit("tap Remember");
  console.submit("tap Canvas/Cell");
  EXPECT_TRUE(events.empty()) << "lines wait for the next frame";
  w.step();
  EXPECT_EQ(id->text(), "9876543210");
  // The order shows that all the queued lines ran in one frame, in the order submitted, and that
  // typing also ends the edit.
  EXPECT_EQ(events, (std::vector<std::string>{"end 9876543210", "login", "cell"}));
  EXPECT_TRUE(w.find("Remember")->GetComponent<engine::Toggle>()->is_on());

  console.submit("back");
  w.step();
  // The second step shows that the key is down for one frame only: a single entry, stamped with
  // the frame before the current one.
  w.step();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"back@" + std::to_string(engine::Time::frameCount - 1)}));

  // Both are submitted for the same frame and must still arrive separately and in order.
  console.submit("pause");
  console.submit("resume");
  w.step();
  EXPECT_EQ(probe->log.back(), "resume");
  EXPECT_EQ(probe->log[probe->log.size() - 2], "pause");
}

TEST_F(ConsoleTest, HoldReleasesAfterItsGameTime) {
  console.submit("hold Spot 0.5\r");  // a line from a terminal that ends lines with CR LF
  w.step(0.1s);
  const double pressed = engine::Time::time;
  // The press happened in the step above, so 0.4 s later the 0.5 s hold is still on and there is
  // one event. The next 0.1 s completes it.
  w.run_for(0.4s, 0.1s);
  ASSERT_EQ(events.size(), 1u);
  w.step(0.1s);
  ASSERT_EQ(events.size(), 2u);
  // std::to_string rounds to six decimals, which absorbs the tiny errors of adding 0.1 s steps.
  EXPECT_EQ(events[0], "down@" + std::to_string(pressed));
  EXPECT_EQ(events[1], "up@" + std::to_string(pressed + 0.5));
}

TEST_F(ConsoleTest, PressReleaseSlideOffAndTapAtAPoint) {
  console.submit("down Spot");
  console.submit("off Spot");
  console.submit("up Spot");
  console.submit("at 0 0");  // the cell's collider sits at the centre
  w.step();
  // Four commands give three events: sliding off and lifting together produce a single release,
  // and the tap at the point gives the last one.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].rfind("down@", 0), 0u);
  EXPECT_EQ(events[1].rfind("up@", 0), 0u);
  EXPECT_EQ(events[2], "cell");
}

TEST_F(ConsoleTest, BadLinesGetAClearAnswer) {
  // Pairs a command with a fragment its answer must contain. A missing object, a hidden one, a
  // disabled one and one of the wrong kind have different answers, and a path that fails is worded
  // differently from a plain name.
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"tap Nobody", "no object named 'Nobody'"},
      {"tap OkBtn", "'OkBtn' is not shown now"},
      {"tap ForgotPanel/OkBtn", "'ForgotPanel/OkBtn' is not shown now"},
      {"tap Canvas/Nothing", "no object at 'Canvas/Nothing'"},
      {"tap SignUpBtn", "'SignUpBtn' is disabled"},
      {"tap Title", "'Title' has nothing to tap"},
      {"type Title hello", "'Title' is not an input field"},
      {"hold Spot soon", "SECONDS is a number"},
      {"hold Title 1", "'Title' has nothing to hold"},
      {"dance", "unknown command 'dance'"},
      {"at 1 two", "two numbers"},
      {"at 5000 5000", "nothing to tap at 5000 5000"},
      {"down Title", "'Title' has nothing to press"},
      {"help", "tap NAME"},
  };
  // Lets the first full screen print so that it can be discarded and not mixed into the answers.
  w.step();
  take_output();
  for (const auto& c : cases) {
    // Uses run() rather than submit(), so the answer is there without a step.
    console.run(c.line);
    EXPECT_NE(take_output().find(c.answer), std::string::npos) << c.line;
  }
}

TEST_F(ConsoleTest, PrintsTheScreenWhenItChangesAndOnShow) {
  // The first look prints the whole screen; after that only differences appear, marked "~" for
  // changed and "+" for added.
  w.step();
  const std::string first = take_output();
  EXPECT_NE(first.find("button LoginBtn \"LOGIN\""), std::string::npos);
  w.step();
  EXPECT_EQ(take_output(), "") << "unchanged screen, nothing printed";

  w.find("Title")->GetComponent<engine::Text>()->set_text("Please Now Login");
  w.step();
  EXPECT_EQ(take_output(), "~ text Title: Please Now Login\n") << "a changed line as its new state";

  // The second argument lets find() return an inactive object.
  w.find("ForgotPanel", true)->SetActive(true);  // not a widget edit: seen within a few looks
  for (int i = 0; i < 6; ++i) w.step();
  EXPECT_EQ(take_output(), "+ button OkBtn\n");

  w.find("Canvas")->create_child("Big");
  // Five buttons with consecutive numbers are folded into one range, B0..B4.
  for (int i = 0; i < 5; ++i) {
    auto* b = w.find("Big")->create_child("B" + std::to_string(i));
    b->AddComponent<engine::Button>();
  }
  for (int i = 0; i < 6; ++i) w.step();
  EXPECT_EQ(take_output(), "+ buttons B0..B4\n") << "a panel that opens prints its own lines, not the whole screen";

  w.register_scene("Lobby", [](engine::Scene& s) { s.create("Home")->AddComponent<engine::Button>(); });
  w.load_scene("Lobby");
  for (int i = 0; i < 6; ++i) w.step();
  const std::string whole = take_output();
  EXPECT_EQ(whole, "----\n== Lobby ==\nbutton Home\n") << "another scene prints the whole screen";

  console.submit("show");
  w.step();
  EXPECT_NE(take_output().find("== Lobby =="), std::string::npos);
}

TEST_F(ConsoleTest, ToastsArePrinted) {
  engine::platform().toast("Press again to exit");
  w.step();
  EXPECT_NE(take_output().find("[toast] Press again to exit"), std::string::npos);
}

TEST_F(ConsoleTest, QuitEndsTheWorld) {
  console.submit("quit");
  w.step();
  EXPECT_TRUE(w.quitting());
}

}  // namespace

namespace {

// Once a blink stops, the line's final state is printed, so a settled message is not
// left hidden (or shown) by the lines that were held back.
TEST_F(ConsoleTest, ABlinkPrintsTheStateItEndsIn) {
  w.step();
  take_output();
  auto* title = w.find("Title");
  // Odd rounds show the title and even ones hide it, so round 9 leaves it visible. Whatever was
  // printed meanwhile is dropped; only the settled state matters.
  for (int i = 0; i < 10; ++i) {  // hidden, shown, ... ending shown
    title->SetActive(i % 2 == 1);
    w.run_for(0.5s);
  }
  take_output();
  w.run_for(2s);
  EXPECT_EQ(take_output(), "+ text Title: Welcome\n");
  w.run_for(2s);
  EXPECT_EQ(take_output(), "") << "printed once";
}

// Objects that share a name (list rows, tiles) get addresses a command can use.
TEST_F(ConsoleTest, SharedNamesAreNumberedAndTappableByNumber) {
  // The listener keeps i, which starts at 0, while the console numbers tiles from 1 in tree order.
  // Tapping Tile#2 therefore logs "tile1".
  for (int i = 0; i < 2; ++i) {
    auto* tile = w.find("Canvas")->create_child("Tile");
    tile->AddComponent<engine::Button>()->onClick.AddListener([this, i] { events.push_back("tile" + std::to_string(i)); });
  }
  const auto lines = engine::describe_scene_tree();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "button Tile#1"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "button Tile#2"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "button LoginBtn \"LOGIN\""), 1) << "a name shown once stays plain";
  console.run("tap Tile#2");
  w.step();
  console.run("tap Tile#1");
  w.step();
  EXPECT_EQ(events, (std::vector<std::string>{"tile1", "tile0"}));
  take_output();
  // A number past the last tile is answered like an unknown name.
  console.run("tap Tile#3");
  EXPECT_NE(take_output().find("no object named 'Tile#3'"), std::string::npos);
}

TEST_F(ConsoleTest, ABlinkingLineStopsBeingPrintedButOtherChangesStillAre) {
  w.step();
  take_output();
  auto* title = w.find("Title");
  int printed = 0;
  for (int i = 0; i < 20; ++i) {  // shown and hidden every half second for ten seconds
    title->SetActive(i % 2 == 1);
    w.run_for(0.5s);
    // Counts half-second rounds in which the title was mentioned, at most 4 of the 20, not single
    // lines.
    if (take_output().find("Title") != std::string::npos) ++printed;
  }
  EXPECT_GE(printed, 1);
  EXPECT_LE(printed, 4) << "a line that keeps coming and going is printed only at first";
  // Holding back must apply to the blinking line alone: a change to another line has to appear
  // within 0.2 s.
  w.find("PlayerID")->GetComponent<engine::InputField>()->set_text("12");
  w.run_for(0.2s);
  EXPECT_NE(take_output().find("PlayerID"), std::string::npos);
}

}  // namespace

namespace {

// Counts occurrences, which equals the number of lines as long as the text occurs at most once in
// a line.
int lines_with(const std::string& out, const std::string& what) {
  int n = 0;
  for (std::size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
  return n;
}

// A countdown prints each tick as one line until it is seen to keep ticking, then every
// few seconds, and the value it stops at.
TEST_F(ConsoleTest, ATickingTimerPrintsOneLinePerTickThenEveryFewSecondsAndWhereItStops) {
  auto* timer = w.find("Title")->GetComponent<engine::Text>();
  timer->set_text("20");
  w.run_for(1s);
  take_output();
  timer->set_text("19");
  w.run_for(1s);
  EXPECT_EQ(take_output(), "~ text Title: 19\n") << "one line, the new state";
  // Nineteen more ticks, one a second, may print no more than six lines between them.
  for (int left = 18; left >= 0; --left) {
    timer->set_text(std::to_string(left));
    w.run_for(1s);
  }
  std::string out = take_output();
  // A new value must print as one changed line, not as a removal followed by an addition.
  EXPECT_EQ(out.find("- "), std::string::npos) << out;
  EXPECT_LE(lines_with(out, "Title"), 6) << out;
  w.run_for(3s);
  // Appended to the earlier output, because the final 0 may be printed during the loop or only
  // once the timer has been still for a while.
  out += take_output();
  EXPECT_TRUE(out.ends_with("~ text Title: 0\n")) << out;
}

// A count-up changes every frame: a few lines, the last one its final value.
TEST_F(ConsoleTest, ACountUpPrintsAFewLinesEndingOnItsFinalValue) {
  auto* win = w.find("Title")->GetComponent<engine::Text>();
  w.step();
  take_output();
  for (int frame = 0; frame <= 240; ++frame) {  // 0 to 400 in four seconds
    // Integer division gives 0, 1, 3, 5 and so on up to 240 * 400 / 240 = 400, so the text changes
    // on every frame and ends exactly on 400.
    win->set_text(std::to_string(frame * 400 / 240));
    w.step();
  }
  w.run_for(2s);
  const std::string out = take_output();
  EXPECT_LE(lines_with(out, "Title"), 4) << out;
  EXPECT_TRUE(out.ends_with("text Title: 400\n")) << out;
}

TEST_F(ConsoleTest, StatusComesFirstAndRowsOfLikeControlsAreOneLine) {
  auto* s = w.active_scene();
  auto* table = s->create("Table");
  table->create_child("BalanceLabel")->AddComponent<engine::Text>("Balance");
  table->create_child("Balance")->AddComponent<engine::Text>("5000");
  table->create_child("Message")->AddComponent<engine::Text>("Bets closed");
  // A caption that only repeats the button's number is left out. The stake on number 3 is news, so
  // it splits the row into 0..2, 3 with its caption, and 4..9.
  for (int i = 0; i < 10; ++i) {
    auto* b = table->create_child("Single" + std::to_string(i));
    b->AddComponent<engine::Button>();
    b->create_child("Text")->AddComponent<engine::Text>(i == 3 ? "3: 150" : std::to_string(i));
  }
  for (int i = 1; i <= 3; ++i) {  // captions that repeat the name
    auto* b = table->create_child("Column_" + std::to_string(i));
    b->AddComponent<engine::Button>();
    b->create_child("Text")->AddComponent<engine::Text>("Column_" + std::to_string(i));
  }
  for (int v : {10, 50, 100}) {
    auto* chip = table->create_child("Chip" + std::to_string(v));
    chip->AddComponent<engine::Button>();
    // The flag marks its parent button as selected while its own object is active, so only Chip50
    // carries the mark.
    chip->create_child("Highlight")->AddComponent<engine::ConsoleFlag>()->gameObject()->SetActive(v == 50);
    if (v == 100) {  // a marker beside the chip, not on it
      auto* marker = table->create_child("Marker");
      marker->AddComponent<engine::Text>("next");
      // Here the flag names its target, so "[next]" lands on Chip100 although the marker is a
      // sibling, and the marker gets no line between the rows.
      marker->AddComponent<engine::ConsoleFlag>("next", chip);
    }
  }
  for (int i = 0; i < 4; ++i) {  // captions of one section: "300".."303", one with a stake
    auto* b = table->create_child("Triple0" + std::to_string(i));
    b->AddComponent<engine::Button>();
    // These captions differ from the names, so the row ends with their range, "300".."303", and
    // the one with a stake is also written out.
    b->create_child("Text")->AddComponent<engine::Text>(i == 2 ? "302: 50" : "30" + std::to_string(i));
  }
  for (int i = 1; i <= 3; ++i) {
    auto* t = table->create_child("Last" + std::to_string(i))->AddComponent<engine::Text>(std::to_string(i * 11));
    t->set_color(i == 2 ? engine::Color::black() : engine::Color::red());
    t->gameObject()->AddComponent<engine::ConsoleColour>();
  }
  // Names are listed in the order given, the message after them. "Nowhere" matches no object and
  // is skipped without disturbing the rest.
  engine::console_status(*s, {"Balance", "Nowhere", "Title"}, "Message");
  const auto lines = engine::describe_scene_tree();
  const std::vector<std::string> head(lines.begin(), lines.begin() + 4);
  EXPECT_EQ(head, (std::vector<std::string>{"== Login ==", "text Balance: 5000", "text Title: Welcome",
                                            "text Message: Bets closed"}))
      << "status first, in order, its caption gone";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "text BalanceLabel: Balance"), 0);
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"buttons Single0..Single2, Single3 \"3: 150\", Single4..Single9",
                                            "buttons Column_1..Column_3",
                                            "buttons Chip10, Chip50 [selected], Chip100 [next]",
                                            "buttons Triple00, Triple01, Triple02 \"302: 50\", Triple03 \"300\"..\"303\"",
                                            "texts Last1..Last3: 11 (red) | 22 (black) | 33 (red)"}));
  console.show();
  const std::string shown = take_output();
  EXPECT_NE(shown.find("----\n== Login ==\ntext Balance: 5000\ntext Title: Welcome\n"), std::string::npos) << shown;
}

// A tap on a usable control that the table ignores says so, with the table's message.
TEST_F(ConsoleTest, ATapThatChangesNothingSaysSoInOneLine) {
  auto* s = w.active_scene();
  s->create("Message")->AddComponent<engine::Text>("Bets closed");
  engine::console_status(*s, {}, "Message");
  // Has no click listener, so a tap is accepted but has no effect.
  s->create("IdleBtn")->AddComponent<engine::Button>();
  auto* count = s->create("Count")->AddComponent<engine::Text>("0");
  s->create("CountBtn")->AddComponent<engine::Button>()->onClick.AddListener([count] { count->set_text("1"); });
  auto* clock = w.find("Title")->GetComponent<engine::Text>();
  int frame = 0;
  // Frame lives outside the lambda so the clock keeps its rhythm of one tick per 20 frames across
  // calls.
  auto run = [&](int frames) {  // a clock ticking beside it all along is no answer to a tap
    for (int i = 0; i < frames; ++i, ++frame) {
      if (frame % 20 == 0) clock->set_text("tick " + std::to_string(frame));
      w.step();
    }
  };
  const struct {
    const char* tap;
    bool refused;
  } cases[] = {{"IdleBtn", true}, {"CountBtn", false}, {"Cell", true}};
  for (const auto& c : cases) {
    // Six clock ticks pass before each tap, so the ticking is already established and its lines
    // are discarded before the answer is measured.
    run(120);
    take_output();
    console.submit(std::string("tap ") + c.tap);
    // Leaves the console 90 frames to see whether the tap changed anything before the output is
    // read.
    run(90);
    const std::string out = take_output();
    EXPECT_EQ(lines_with(out, "changed nothing"), c.refused ? 1 : 0) << c.tap << "\n" << out;
    if (c.refused) {
      EXPECT_NE(out.find(std::string("'") + c.tap + "' changed nothing: Bets closed\n"), std::string::npos) << out;
    }
  }
}

// `show` has a blinking message in whichever phase it is.
TEST_F(ConsoleTest, ShowHasABlinkingLineInEitherPhase) {
  w.step();
  auto* title = w.find("Title");
  for (int i = 0; i < 12; ++i) {
    title->SetActive(i % 2 == 1);
    w.run_for(0.5s);
    take_output();
    console.show();
    const std::string shown = take_output();
    // The first three rounds are left unchecked to let the blink be recognised. From then on the
    // title must be listed in its usual place, even in the even rounds, when it is hidden.
    if (i >= 3) {
      EXPECT_NE(shown.find("text Title: Welcome\ninput PlayerID"), std::string::npos) << i << "\n" << shown;
    }
  }
}

// A panel that hides, and comes back as it was, is a line of names each way.
TEST_F(ConsoleTest, APanelThatHidesAndComesBackIsOneLineEachWay) {
  auto* panel = w.active_scene()->create("Panel");
  for (const char* n : {"Money", "Bet", "Timer", "Round"}) panel->create_child(n)->AddComponent<engine::Text>("1");
  w.run_for(0.5s);
  take_output();
  panel->SetActive(false);
  w.run_for(0.5s);
  // Four lines that vanish together are reported by name only, on one line.
  EXPECT_EQ(take_output(), "- Money, Bet, Timer, Round (hidden)\n");
  panel->SetActive(true);
  w.run_for(0.5s);
  // The texts still read "1", so the names are enough and no values are printed again.
  EXPECT_EQ(take_output(), "+ Money, Bet, Timer, Round (back as before)\n");
}

}  // namespace
