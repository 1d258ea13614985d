// "TripleFun2": the Triple Chance room. The three boards (single digits, double numbers, a
// triple section of 100 cells), the chips, the three digit wheels with their history rows,
// the flip-book images and every text the round shows. Main thread only.
#include <chrono>
#include <string>

#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"
#include "TripleFun/TripleFunGameManager.h"
#include "TripleFun/TripleFunScreen.h"
#include "TripleFun/TripleFunWheel.h"
#include "TripleFun/UiAnimation.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "scenes/lobby_scenes.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

using namespace std::chrono_literals;
using TripleChance::GamePlay::SortingCanvas;
using TripleChance::GamePlay::TripleFunGameManager;
using TripleChance::GamePlay::TripleFunScreen;
using TripleChance::GamePlay::TripleFunWheel;
using TripleChance::GamePlay::UiAnimation;

// Pads to two characters for labels and object names: 7 gives "07", 42 gives "42". Meant for 0 to
// 99; a larger number would pass through unpadded.
std::string two_digits(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// The stakes of each board in one line each, for a front end that reads texts only.
class BoardSummary : public engine::Component {
 public:
  // Weak links, so a refresh after the screen or a text line is gone skips it instead of reading a
  // dead object.
  engine::Weak<TripleFunScreen> screen;
  engine::Weak<engine::Text> singles, doubles, triples;

  // Subscribes once, then fills the lines at once, because the event reports only later changes.
  // The screen link must be set before this runs, or the lines never follow the board.
  void Start() override {
    if (auto* s = screen.get()) s->onBoardChanged.AddListener([this] { Refresh(); });
    Refresh();
  }
  // Rebuilds all three lines from the screen's containers rather than patching the changed stake,
  // so a cleared bet simply drops out. With 50 on digit 3 and 20 on digit 7 the first line reads
  // "Single bets: 3=50 7=20".
  void Refresh() {
    auto* s = screen.get();
    if (!s) return;
    std::string a, b, c;
    for (int k = 0; k < 10; ++k)
      if (s->Single_Bets_Container[k] > 0) a += " " + std::to_string(k) + "=" + std::to_string(s->Single_Bets_Container[k]);
    for (int k = 0; k < 100; ++k)
      if (s->Double_Bets_Container[k] > 0) b += " " + two_digits(k) + "=" + std::to_string(s->Double_Bets_Container[k]);
    // The triple stakes are keyed by number, so this walks the entries present instead of counting
    // to 999. Entries at zero are left out. Keys are padded to three digits: 7 becomes "007", 45
    // becomes "045", 345 stays as it is.
    for (const auto& [k, v] : s->TripleBets)
      if (v > 0) c += " " + (k < 100 ? "0" + two_digits(k) : std::to_string(k)) + "=" + std::to_string(v);
    // Entries carry their own leading space, which is why the prefix ends at the colon and " none"
    // starts with a blank.
    if (auto* t = singles.get()) t->set_text("Single bets:" + (a.empty() ? std::string(" none") : a));
    if (auto* t = doubles.get()) t->set_text("Double bets:" + (b.empty() ? std::string(" none") : b));
    if (auto* t = triples.get()) t->set_text("Triple bets:" + (c.empty() ? std::string(" none") : c));
  }
};

// A grid spot: its number label (child 0) and its chip marker with the stake (child 1).
engine::Button* spot(engine::GameObject* parent, const std::string& name, Box box) {
  // The number in the top half, the stake in the bottom half across the whole cell: a stake
  // of five digits reads whole on a 50-wide cell and leaves the number in sight.
  engine::Button* b = button(parent, name, "", box);
  // The label is created before the marker, and that order gives them child places 0 and 1;
  // swapping the two calls would break the numbering stated above. On a 50-high cell the label
  // sits 12.5 above the centre in a 25-high strip with font 18; a 100-high cell gets font 22.
  text(b->gameObject(), "Label", "", {0, box.h / 4, box.w, box.h / 2}, box.h >= 100 ? 22 : 18);
  engine::GameObject* marker = panel(b->gameObject(), "Chip", {0, -box.h / 4, box.w, box.h / 2}, false, "chip_marker");
  text(marker, "Stake", "", {0, 0, box.w, box.h / 2}, 16);
  return b;
}

// Names run from 0 to n-1: ("ScoreImg", 10) gives "ScoreImg_0" to "ScoreImg_9". The caller below
// takes the first name, so n must be at least 1.
std::vector<std::string> frames(const std::string& stem, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(stem + "_" + std::to_string(i));
  return out;
}

}  // namespace

// Creates the objects in one pass and stores the pointers on the screen, wheel and flip-book
// components. A component has to be created before a later block stores it or captures it in a
// button's handler, so blocks can't be reordered freely.
void build_triple_fun_scene(engine::Scene& scene) {
  engine::GameObject* root = canvas(scene);
  image(root, "Background", "triple_background", {0, 0, 1920, 1080});

  // Room link.
  engine::GameObject* link = panel(root, "TripleChanceServer", {0, 0, 10, 10});
  auto* request = link->AddComponent<TripleChance::ServerStuff::TripleChance_ServerRequest>();
  auto* response = link->AddComponent<TripleChance::ServerStuff::TripleChance_ServerResponse>();
  // The response side sends through this request component, so the two are tied together as soon
  // as both exist.
  response->serverRequest = request;
  text(root, "RoundLabel", "Round", {-860, 500, 160, 50}, 28);
  response->roundcount = text(root, "RoundCount", "", {-720, 500, 120, 50}, 28);

  engine::GameObject* screen_obj = panel(root, "TripleFunScreen", {0, 0, 1920, 1080});
  auto* s = screen_obj->AddComponent<TripleFunScreen>();
  auto* manager = panel(root, "TripleFunGameManager", {0, 0, 10, 10})->AddComponent<TripleFunGameManager>();
  manager->screen = s;

  // Top bar.
  text(root, "BalanceLabel", "Balance", {-520, 500, 180, 50}, 28);
  s->balanceTxt = text(root, "Balance", "0.00", {-330, 500, 220, 50}, 30);
  text(root, "TotalBetsLabel", "Bets", {-140, 500, 120, 50}, 28);
  s->totalBetsTxt = text(root, "TotalBets", "0", {0, 500, 160, 50}, 30);
  text(root, "WinLabel", "Win", {170, 500, 100, 50}, 28);
  s->winTxt = text(root, "Win", "0", {300, 500, 160, 50}, 30);
  text(root, "TimerLabel", "Time", {480, 500, 120, 50}, 28);
  s->timerTxt = text(root, "Timer", "0", {620, 500, 160, 50}, 30);
  s->message = text(root, "Message", "", {0, 440, 1000, 50}, 28);
  // Leaving goes through the manager, not the screen, so the manager must be created before this
  // button captures it.
  s->closebtn = button(root, "Close", "EXIT", {860, 500, 160, 70}, [manager] { manager->close(); });

  // Wheels with the result and the history rows.
  engine::GameObject* wheel_obj = panel(root, "Wheel", {-560, 120, 560, 560});
  auto* wheel_anim = wheel_obj->AddComponent<engine::Animator>();
  wheel_anim->add_state("TripleFun_Idle", 1s, true).add_state("TripleFun_ZoomIn", 0.5s).add_state("TripleFun_ZoomOut", 0.5s);
  auto* w = wheel_obj->AddComponent<TripleFunWheel>();
  w->TFS = s;
  // Three centred discs of 540, 380 and 220 leave a visible ring 80 wide around each smaller one:
  // (540 - 380) / 2 and (380 - 220) / 2.
  w->outterWheel = image(wheel_obj, "OuterWheel", "wheel_outer", {0, 0, 540, 540})->gameObject();
  w->midWheel = image(wheel_obj, "MidWheel", "wheel_middle", {0, 0, 380, 380})->gameObject();
  w->innerWheel = image(wheel_obj, "InnerWheel", "wheel_inner", {0, 0, 220, 220})->gameObject();
  w->thewheel = wheel_obj;
  // Two different links on the screen: Wheel is the object, wheel is the component on it. The
  // object is also the wheel component's own thewheel.
  s->Wheel = wheel_obj;
  s->wheel = w;
  s->Wheel_shadowPanel = panel(root, "Wheel_shadowPanel", {0, 0, 1920, 1080}, false, "shadow");
  text(root, "ResultLabel", "Result", {-860, -170, 160, 50}, 28);
  w->OuterWheel_txt = text(root, "OuterWheel_txt", "", {-740, -170, 60, 50}, 32);
  w->MediumWheel_txt = text(root, "MediumWheel_txt", "", {-680, -170, 60, 50}, 32);
  w->InnerWheel_txt = text(root, "InnerWheel_txt", "", {-620, -170, 60, 50}, 32);
  // One text object shared by the wheel and the screen, so whichever writes it last decides what
  // is shown.
  w->WinNo_txt = s->WinNo_txt = text(root, "WinNo_txt", "", {-500, -170, 140, 50}, 32);
  const char* rows[] = {"Single", "Double", "Triple"};
  // Rows sit 45 apart at y -220, -265 and -310, and the five slots of a row run from x -740 to
  // -460 in steps of 70. Object names count from 1 while the vectors count from 0, so
  // "SingleLast1" is Single_Last5[0].
  for (int r = 0; r < 3; ++r) {
    // Above the single board.
    text(root, std::string(rows[r]) + "HistoryLabel", std::string(rows[r]) + " last", {-860, -220.f - 45 * r, 180, 44}, 24);
    // Must stay a reference: the loop fills the wheel's own vector, and a copy would leave it
    // empty.
    auto& slots = r == 0 ? w->Single_Last5 : r == 1 ? w->Double_Last5 : w->Triple_Last5;
    for (int k = 0; k < 5; ++k)
      slots.push_back(text(root, std::string(rows[r]) + "Last" + std::to_string(k + 1), "",
                           {-740.f + 70 * k, -220.f - 45 * r, 64, 44}, 24));
  }
  s->wheelZoomON = button(root, "WheelZoomOn", "ZOOM", {-860, 380, 140, 60}, [s] { s->zoomon(); });
  s->WheelZoomOff = button(root, "WheelZoomOff", "UNZOOM", {-700, 380, 160, 60}, [s] { s->zoomoff(); });

  // Flip-books.
  engine::GameObject* ui_obj = panel(root, "UiAnimation_Obj", {0, 0, 1920, 1080});
  auto* ui = ui_obj->AddComponent<UiAnimation>();
  s->UiAnimation_Obj = ui_obj;
  w->uiAnimation = ui;
  // One row per flip-book. The pointers aim at members of the UiAnimation component, so the loop
  // below can fill its frame lists and image links without a block of code for each book.
  struct Book {
    const char* name;
    UiAnimation::Frames* frames;
    UiAnimation::Img* image;
    int count;
    bool shown;
  };
  // The name serves both as object name and as stem of the frame names, so renaming a row also
  // changes which sprites it asks for. The wheel, stroke and wheel-cut books start hidden; the
  // others start visible.
  const Book books[] = {
      {"ScoreImg", &ui->ScoreFrames, &ui->ScoreImg, 10, true},
      {"WinnerImg", &ui->WinnerFrames, &ui->WinnerImg, 10, true},
      {"TimerImg", &ui->TimerFrames, &ui->TimerImg, 10, true},
      {"DoubleTitleImg", &ui->DoubleTitleFrames, &ui->DoubleTitleImg, 10, true},
      {"TripleTitleImg", &ui->TripleTitleFrames, &ui->TripleTitleImg, 10, true},
      {"SingleTitleImg", &ui->SingleTitleFrames, &ui->SingleTitleImg, 10, true},
      {"SingleTableImg", &ui->SingleTableFrames, &ui->SingleTableImg, 10, true},
      {"ChipsImg", &ui->ChipsFrames, &ui->ChipsImg, 10, true},
      {"ZoomOnOffImg", &ui->ZoomOnOffFrames, &ui->ZoomOnOffImg, 10, true},
      {"BetsOkImg", &ui->BetsOkFrames, &ui->BetsOkImg, 10, true},
      {"TakeImg", &ui->TakeFrames, &ui->TakeImg, 10, true},
      {"WheelImg", &ui->WheelRotation_Frames, &ui->WheelImg, 12, false},
      {"LeftStokesImg", &ui->LeftStokes_Frames, &ui->LeftStokesImg, 8, false},
      {"RightStokesImg", &ui->RightStokes_Frames, &ui->RightStokesImg, 8, false},
      {"OuterWheelCut_Img", &ui->OuterWheelCut_Frames, &ui->OuterWheelCut_Img, 8, false},
      {"MediumWheelCut_Img", &ui->MediumWheelCut_Frames, &ui->MediumWheelCut_Img, 8, false},
      {"InnerWheelCut_Img", &ui->InnerWheelCut_Frames, &ui->InnerWheelCut_Img, 8, false},
  };
  for (const Book& b : books) {
    *b.frames = frames(b.name, b.count);
    // Shows the first frame from the start, so the frame list has to be filled before this line.
    engine::Image* img = image(ui_obj, b.name, b.frames->front(), {0, 0, 200, 200});
    img->gameObject()->SetActive(b.shown);
    *b.image = img;
  }
  // The resting wheel picture is a sprite of its own and not one of the twelve WheelImg frames.
  ui->Original_WheelImg = "wheel_still";
  for (int k = 0; k < 3; ++k) {
    // Three fillers centred on the wheel's x of -560, at -760, -560 and -360, stored from left to
    // right.
    engine::GameObject* filler = panel(root, "Filler" + std::to_string(k), {-560.f + 200 * (k - 1), -120, 120, 60},
                                       true, "filler");
    filler->AddComponent<engine::Animator>()->add_state("Filler_Glow", 1s, true);
    s->FillerList.push_back(filler);
  }

  // Sounds.
  auto sound = [&](const std::string& name, const std::string& clip, double length) {
    // Each sound gets an object of its own, so tick, spin and chip sounds have separate sources
    // and one clip doesn't replace another. The length is given in seconds.
    auto* src = panel(root, name, {0, 0, 10, 10})->AddComponent<engine::AudioSource>();
    src->set_clip(engine::audio_clip(clip, engine::Seconds(length)));
    return src;
  };
  s->timer_AudioSource = sound("TimerSound", "triple_tick", 0.2);
  s->spin_AudioSource = sound("SpinSound", "triple_spin", 8);
  s->bets_AudioSource = sound("BetSound", "triple_chip", 0.3);

  // Single board.
  engine::GameObject* single_table = panel(root, "SingleTable", {-100, -380, 1100, 120});
  // Cells 100 wide at a step of 110 leave gaps of 10, from x -495 to 495. They are pushed in digit
  // order, so the index in singleGridBtns is the digit.
  for (int i = 0; i < 10; ++i)
    s->singleGridBtns.push_back(spot(single_table, "Single" + std::to_string(i), {-495.f + 110 * i, 0, 100, 100}));

  // Double board (tables carry their sorting flag and zoom clips).
  auto table = [&](const std::string& name, Box box, const char* in, const char* out) {
    engine::GameObject* t = panel(root, name, box);
    t->AddComponent<SortingCanvas>();
    auto* anim = t->AddComponent<engine::Animator>();
    // The idle state's name is derived from the table's name, but the zoom states are passed in
    // whole because theirs don't follow it: "DoubleBetting_Table" uses "DoubleBet_tableZoomIn".
    anim->add_state(std::string(name) + "_Idle", 1s, true).add_state(in, 0.3s).add_state(out, 0.3s);
    return t;
  };
  s->LeftShadow_panel = panel(root, "LeftShadow_panel", {-100, 60, 1920, 1080}, false, "shadow");
  s->LeftShadow_panel->AddComponent<SortingCanvas>();
  // A dimming veil, not a wall: the timer, balance and wheel stay readable through it.
  s->LeftShadow_panel->GetComponent<engine::Image>()->set_color({0, 0, 0, 0.35f});
  s->RighteShadow_panel = panel(root, "RighteShadow_panel", {0, 0, 1920, 1080}, false, "shadow");
  s->RighteShadow_panel->AddComponent<SortingCanvas>();
  s->RighteShadow_panel->GetComponent<engine::Image>()->set_color({0, 0, 0, 0.35f});
  engine::GameObject* double_table = table("DoubleBetting_Table", {0, 80, 560, 560}, "DoubleBet_tableZoomIn",
                                           "DoubleBet_tableZoomOut");
  s->DoubleBetting_Table = double_table;
  // Ten by ten, numbered from the top left; the index is the number bet on. Cell 37 is column 7,
  // row 3: x = -243 + 378 = 135 and y = 243 - 162 = 81.
  for (int i = 0; i < 100; ++i)
    s->doubleGridBtns.push_back(
        spot(double_table, "Double" + two_digits(i), {-243.f + 54 * (i % 10), 243.f - 54 * (i / 10), 50, 50}));
  // The handler takes rows 10 to 19 here, while name and position use r - 10: r = 12 makes
  // "DoubleRow2" at y 135 and calls double_addrow(12). The triple rows below pass 0 to 9 instead,
  // so the two loops can't share a range.
  for (int r = 10; r < 20; ++r)
    button(double_table, "DoubleRow" + std::to_string(r - 10), ">", {-300, 243.f - 54 * (r - 10), 40, 50},
           [s, r] { s->double_addrow(r); });
  // Column arrows pass plain 0 to 9. At y 300 and 40 high they start at 280, 12 above the top edge
  // of the first row at 268.
  for (int k = 0; k < 10; ++k)
    button(double_table, "DoubleCol" + std::to_string(k), "v", {-243.f + 54 * k, 300, 50, 40},
           [s, k] { s->double_columnbets(k); });

  // Triple board: one section of 100 cells at a time.
  engine::GameObject* triple_table = table("TripleBetting_Table", {620, 80, 560, 560}, "TripleFun_tableZoomIn",
                                           "TripleFun_tableZoomOut");
  s->TripleBetting_Table = triple_table;
  // These 100 spots serve all ten sections, so their names carry just two digits; the hundreds
  // come from the section chosen below.
  for (int i = 0; i < 100; ++i)
    s->tripleGridBtns.push_back(
        spot(triple_table, "Triple" + two_digits(i), {-243.f + 54 * (i % 10), 243.f - 54 * (i / 10), 50, 50}));
  for (int r = 0; r < 10; ++r)
    button(triple_table, "TripleRow" + std::to_string(r), ">", {-300, 243.f - 54 * r, 40, 50},
           [s, r] { s->addrow(r); });
  for (int k = 0; k < 10; ++k)
    button(triple_table, "TripleCol" + std::to_string(k), "v", {-243.f + 54 * k, 300, 50, 40},
           [s, k] { s->columnbets(k); });
  // Steps by whole hundreds and hands BetsBtn the section's first number: v = 300 makes
  // "Section300" at x 350 + 180 = 530. Zero needs its own label, since to_string would give "0"
  // and not "000".
  for (int v = 0; v <= 900; v += 100) {
    const std::string label = v == 0 ? "000" : std::to_string(v);
    button(root, "Section" + label, label, {350.f + 60 * (v / 100), -250, 56, 50}, [s, v] { s->BetsBtn(v); })
        ->label()
        ->set_font_size(22);  // "300" whole inside its button
  }

  // Clear buttons show with their zoomed-in table.
  auto group = [&](const std::string& name, Box box) { return panel(root, name, box, false); };
  s->CancelBets_Left = group("CancelBets_Left", {-200, -250, 160, 60});
  s->CancelSpecificBets_Left = group("CancelSpecificBets_Left", {-30, -250, 160, 60});
  // Right of the single board, clear of its buttons and of the section row.
  s->CancelBets_Right = group("CancelBets_Right", {560, -380, 160, 60});
  // Groups 160 wide at x 560 and 730 leave a gap of 10. The left one starts at 480, past the last
  // single cell, which ends at 445.
  s->CancelSpecificBets_Right = group("CancelSpecificBets_Right", {730, -380, 160, 60});
  s->clearBtn_Left = button(s->CancelBets_Left.get(), "ClearLeft", "CLEAR", {0, 0, 150, 60});
  s->ClearSpecificBets_Left = button(s->CancelSpecificBets_Left.get(), "UndoLeft", "UNDO", {0, 0, 150, 60});
  s->clearBtn_Right = button(s->CancelBets_Right.get(), "ClearRight", "CLEAR", {0, 0, 150, 60});
  s->ClearSpecificBets_Right = button(s->CancelSpecificBets_Right.get(), "UndoRight", "UNDO", {0, 0, 150, 60});

  // Chips.
  engine::GameObject* chips = panel(root, "Chips", {-100, -480, 1000, 90});
  auto* chip_group = chips->AddComponent<engine::ToggleGroup>();
  // Value, image and toggle of a chip share the index k, so the value list must hold at least the
  // eight entries this loop reads, in the order the chips are shown.
  const auto& values = TripleFunScreen::kChipValues;
  for (int k = 0; k < 8; ++k) {
    engine::GameObject* c = panel(chips, "Chip" + std::to_string(values[k]), {-420.f + 120 * k, 0, 100, 80});
    s->chipimages[k] = c->AddComponent<engine::Image>("chip_" + std::to_string(values[k]));
    auto* t = c->AddComponent<engine::Toggle>();
    text(c, "Label", std::to_string(values[k]), {0, 0, 100, 80}, 26);
    t->set_group(chip_group);
    // The 10 chip is picked by value, not by place, so reordering the list keeps the same default.
    // Setting it without notice keeps change listeners from running while the scene is still being
    // built.
    if (values[k] == 10) t->set_is_on_without_notify(true);
    s->chipToggles[k] = t;
  }

  // Round buttons; each blink twin does what its button does, so a tap in either half counts.
  s->betOkBtn = button(root, "BetOk", "BET OK", {500, -480, 180, 80});
  // Lies exactly over the plain button under the same name. The handler checks the total first, so
  // tapping the twin with nothing staked sends no bet.
  auto* ok_twin = button(root, "BetOk", "BET OK", {500, -480, 180, 80}, [s] {
    if (s->totalBets > 0) s->OnBetsOk();
  });
  ok_twin->gameObject()->SetActive(false);
  s->betokpink = ok_twin->gameObject();
  s->TakeBtn = button(root, "Take", "TAKE", {700, -480, 160, 80});
  // Unlike the bet twin this one has no check of its own and sends the take request on any tap.
  auto* take_twin = button(root, "Take", "TAKE", {700, -480, 160, 80}, [s] { s->SendTakeAmountRequest(); });
  take_twin->gameObject()->SetActive(false);
  s->Takepink = take_twin->gameObject();
  s->Repeatbtn = button(root, "Repeat", "REPEAT", {870, -480, 160, 80}, [s] { s->Repeatbetts(); });
  // Two pictures of one hint in the same place, both hidden until a round calls for them.
  s->prevbet = image(root, "RepeatHint", "prevbet", {880, -400, 120, 40})->gameObject();
  s->prevbetpink = image(root, "RepeatHintPink", "prevbet_pink", {880, -400, 120, 40})->gameObject();
  s->prevbet->SetActive(false);
  s->prevbetpink->SetActive(false);

  // The boards' stakes as lines of text.
  // One row in the gap above the single board, right of the last results.
  auto* summary = panel(root, "BoardSummary", {260, -303, 1320, 30})->AddComponent<BoardSummary>();
  summary->screen = s;
  summary->singles = text(summary->gameObject(), "SingleStakes", "Single bets: none", {-440, 0, 420, 30}, 20);
  summary->doubles = text(summary->gameObject(), "DoubleStakes", "Double bets: none", {0, 0, 420, 30}, 20);
  summary->triples = text(summary->gameObject(), "TripleStakes", "Triple bets: none", {440, 0, 420, 30}, 20);
  // These are the object names given to the texts above; renaming one there means renaming it
  // here.
  engine::console_status(scene, {"RoundCount", "Balance", "TotalBets", "Win", "Timer"});
}

}  // namespace scenes
