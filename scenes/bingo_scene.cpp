// The "Bingo" scene: six tickets of 25 cells, the drawn-number row and its draw animation,
// the double-up card, the balance, win and double-up count, and the game's buttons.
#include <array>
#include <string>

#include "Bingo/Gameplay.h"
#include "Common/ButtonBlinker.h"
#include "engine/animation.h"
#include "engine/console.h"
#include "engine/world.h"
#include "scenes/lobby_scenes.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

// Builds the bingo screen in code and hands its widgets to the components that drive them.
// build_bingo_scene makes one Gameplay first and fills its fields and lists as the widgets appear,
// so the order of creation becomes the index the game sees. Clicks run back into Gameplay or a
// Board, and the end of the draw animation calls Gameplay again. The console callbacks read
// sprites and active flags back as text, which ties them to the sprite names below.
constexpr const char* kCellSprite = "bingo_cell";
constexpr const char* kDrawnSprite = "bingo_cell_drawn";
constexpr const char* kLineSprite = "bingo_cell_line";
constexpr const char* kCardPrefix = "bingo_card_";
constexpr const char* kCardBack = "bingo_card_back";
// The double-up pictures by the server's number: Ace, 2 to 10, Jack, Queen, King.
constexpr std::array<const char*, 13> kCardFaces = {"A", "2", "3", "4", "5", "6", "7",
                                                     "8", "9", "10", "J", "Q", "K"};

engine::Button* blinking_button(engine::GameObject* parent, const std::string& name, const std::string& label,
                                Box box, std::function<void()> on_click) {
  // The name serves twice, as the object's name and inside the sprite names: "Take" asks for
  // bingo_btn_Take and bingo_btn_Take_lit. Renaming a button therefore also changes its pictures.
  auto* b = button(parent, name, label, box, std::move(on_click));
  const std::string sprite = "bingo_btn_" + name;
  b->image()->set_sprite(sprite);
  auto* blinker = b->gameObject()->AddComponent<ButtonBlinker>();
  blinker->sprite1 = sprite;
  blinker->sprite2 = sprite + "_lit";
  return b;
}

// One line per ticket: a drawn number in parentheses, a number in a line in brackets.
std::string ticket_line(const Board* board) {
  // No board gives an empty caption. Otherwise a slash parts the rows of five: ticket 0 with only
  // 8 drawn begins "1 (8) 15 22 4 / 11".
  if (!board) return {};
  const BingoLines::Ticket t = board->ReadCells(kDrawnSprite, kLineSprite);
  std::string out;
  for (int i = 0; i < 25; ++i) {
    if (i) out += i % 5 == 0 ? " / " : " ";
    const std::string n = std::to_string(t.numbers[i]);
    switch (t.looks[i]) {
      case BingoLines::Look::Drawn: out += "(" + n + ")"; break;
      case BingoLines::Look::Line: out += "[" + n + "]"; break;
      default: out += n;
    }
  }
  return out;
}

}  // namespace

// Ticket 0 steps by 7, so its first cells hold 1, 8, 15, 22 and 4, the last from 28 % 25 + 1. The
// term 4 * ticket shifts the start: ticket 1 opens with 5. Results stay within 1 to 25.
int bingo_ticket_number(int ticket, int cell) {
  // Steps prime to 25, so each ticket holds every number once, in its own order.
  constexpr std::array<int, 6> kStep = {7, 3, 11, 17, 13, 19};
  return (cell * kStep[static_cast<std::size_t>(ticket) % kStep.size()] + 4 * ticket) % 25 + 1;
}

void build_bingo_scene(engine::Scene& scene) {
  engine::GameObject* root = canvas(scene);
  image(root, "Background", "bingo_background", {0, 0, 1920, 1080});
  engine::GameObject* screen = panel(root, "BingoScreen", {0, 0, 1920, 1080});
  auto* game = screen->AddComponent<Gameplay>();
  // winnersprite takes the drawn look and markedSprite the line look. ticket_line passes the same
  // two constants to ReadCells, so both places must change together.
  game->winnersprite = kDrawnSprite;
  game->markedSprite = kLineSprite;
  game->redcard = kCardBack;
  // Faces are appended in table order, so card[0] is the Ace and card[12] the King. Reordering
  // kCardFaces would change which picture an index shows.
  for (const char* face : kCardFaces) {
    game->card.push_back(std::string(kCardPrefix) + face);
    describe_card(std::string(kCardPrefix) + face, face, "");
  }
  describe_card_back(kCardBack);

  // Title, hearts and the counters along the top.
  engine::GameObject* title = panel(root, "Title", {0, 480, 600, 100});
  auto* title_anim = title->AddComponent<BingoTitleAnimation>();
  for (int i = 0; i < 3; ++i) {
    auto* t = image(title, "TitleFrame" + std::to_string(i + 1), "bingo_title_" + std::to_string(i), {0, 0, 600, 100});
    t->gameObject()->SetActive(i == 0);
    title_anim->titleSprites.emplace_back(t->gameObject());
  }
  for (int i = 0; i < 3; ++i) {
    auto* heart = image(root, "Heart" + std::to_string(i + 1), "bingo_heart", {-880.f + 70.f * static_cast<float>(i), 480, 60, 60});
    // Only the image is switched off; the heart's object stays active, and that object is what the
    // game receives.
    heart->set_enabled(false);  // lit by the streak
    game->hearts.emplace_back(heart->gameObject());
  }
  game->scoreText = text(root, "Balance", "0.00", {560, 480, 300, 70}, 44);
  game->winText = text(root, "Win", "0", {560, 410, 300, 60}, 40);
  game->doubletext = text(root, "DoubleUps", "0", {-600, 480, 200, 60}, 36);
  button(root, "CloseBtn", "Close", {860, 480, 160, 80}, [game] { game->close(); });

  // Six tickets, three across and two down.
  for (int t = 0; t < 6; ++t) {
    const std::string n = std::to_string(t + 1);
    const float x = -620.f + static_cast<float>(t % 3) * 440.f;
    const float y = t < 3 ? 130.f : -290.f;  // below the drawn numbers
    engine::GameObject* holder = panel(root, "TicketPanel" + n, {x, y, 420, 400});
    auto* board = holder->AddComponent<Board>();
    engine::GameObject* cells = panel(holder, "Ticket" + n, {0, 30, 400, 320}, true, "bingo_ticket");
    for (int i = 0; i < 25; ++i) {
      // Cells run left to right, then down. Cell index 7 is column 2, row 1, so it sits at x 0, y
      // 64, and the board stores it under the same index.
      auto* cell = button(cells, "Cell" + std::to_string(i + 1), std::to_string(bingo_ticket_number(t, i)),
                          {-160.f + 80.f * static_cast<float>(i % 5), 128.f - 64.f * static_cast<float>(i / 5), 76, 60});
      cell->image()->set_sprite(kCellSprite);
      board->boxes.emplace_back(cell);
    }
    // The callback holds the board weakly; once the board is gone, ticket_line gets null and
    // returns an empty string.
    cells->AddComponent<engine::ConsoleLine>()->describe = [w = engine::Weak<Board>(board)] {
      return ticket_line(w.get());
    };
    // The bet uses the zero-based ticket index, while the object names and captions around it
    // count from 1.
    board->betButton = button(holder, "Stake" + n, "Stake", {-100, -170, 180, 60}, [board, t] { board->AddBet(t); });
    board->betValueText = text(holder, "Bet" + n, "0", {100, -170, 180, 60}, 36);
    game->bingoBoards.emplace_back(board);
  }

  // The drawn numbers: the row that stays, and the box the draw animation plays in.
  engine::GameObject* row = panel(root, "Numbertemp", {0, 400, 900, 80});
  // The box covers the same area as the row and starts hidden. Both get five texts at equal x
  // positions, and the sixth sign at 390 continues their step of 150, so the two line up.
  engine::GameObject* box = panel(root, "Animationbox", {0, 400, 900, 80}, false, "bingo_draw_box");
  for (int i = 0; i < 5; ++i) {
    const float x = -360.f + 150.f * static_cast<float>(i);
    game->numbersText.emplace_back(text(row, "Number" + std::to_string(i + 1), "-", {x, 0, 120, 80}, 44));
    game->shownumber.emplace_back(text(box, "Rolling" + std::to_string(i + 1), "-", {x, 0, 120, 80}, 44));
  }
  for (engine::GameObject* parent : {row, box}) {
    engine::GameObject* six = panel(parent, parent == row ? "Numberssix" : "Animatonsix", {390, 0, 80, 80});
    image(six, "SixStar", "bingo_six_star", {0, 0, 80, 80});
    image(six, "SixMoon", "bingo_six_moon", {0, 0, 80, 80})->gameObject()->SetActive(false);
    // The moon must remain the second child: the caption looks only at child(1) and says "star"
    // whenever that child is missing or inactive.
    six->AddComponent<engine::ConsoleLine>()->describe = [six = engine::Weak<engine::GameObject>(six)] {
      if (!six) return std::string();
      return std::string(six->child(1) && six->child(1)->activeSelf() ? "moon" : "star");
    };
    (parent == row ? game->Numberssix : game->Animatonsix) = six;
  }
  game->Numbertemp = row;
  game->Animationbox = box;
  auto* after = box->AddComponent<afteranimation>();
  after->Numbertemp = row;
  after->Animationbox = box;
  auto* anim = box->AddComponent<engine::Animator>();
  anim->add_state("Idle", engine::Seconds(1), true);
  anim->add_state("Draw", engine::Seconds(1.2));
  anim->add_transition("Idle", "Draw", {engine::AnimatorCondition::when("started")});
  // The event time equals the length of the Draw state, so it fires at the end; change both
  // together. The game handles the result before the box is dismissed.
  anim->add_event("Draw", engine::Seconds(1.2), [game, after] {
    game->AfterAnimation();
    after->disablebox();
  });
  game->animate.emplace_back(anim);

  // The double-up card and the buttons.
  auto* card = image(root, "DoubleCard", kCardBack, {760, 60, 200, 280});
  card->gameObject()->AddComponent<engine::ConsoleLine>()->describe = [card = engine::Weak<engine::Image>(card)] {
    if (!card) return std::string();
    // Other than the back, a sprite set here must start with the card prefix, which is cut off:
    // bingo_card_10 reads as "10". A name shorter than the prefix would make substr throw.
    const std::string& s = card->sprite();
    return s == kCardBack ? std::string("back") : s.substr(std::string(kCardPrefix).size());
  };
  game->backcard = card;
  engine::GameObject* bar = panel(root, "Buttons", {760, -300, 360, 400});
  game->startBtn = blinking_button(bar, "Start", "Start", {0, 150, 320, 80}, [game] { game->StartGame(); });
  game->bigBtn = blinking_button(bar, "Big", "Big", {-85, 50, 150, 80}, [game] { game->doubler("big"); });
  game->smallBtn = blinking_button(bar, "Small", "Small", {85, 50, 150, 80}, [game] { game->doubler("small"); });
  game->takeBtn = blinking_button(bar, "Take", "Take", {0, -50, 320, 80}, [game] { game->TakeBtn(); });
  // The green pictures repeat the boxes of their buttons, so a moved or resized button needs the
  // same change here.
  game->TakeGreen = image(bar, "TakeGreen", "bingo_btn_Take_green", {0, -50, 320, 80})->gameObject();
  game->BigGreen = image(bar, "BigGreen", "bingo_btn_Big_green", {-85, 50, 150, 80})->gameObject();
  game->SmallGreen = image(bar, "SmallGreen", "bingo_btn_Small_green", {85, 50, 150, 80})->gameObject();
  for (const auto& g : {game->TakeGreen, game->BigGreen, game->SmallGreen}) g->SetActive(false);
  // These are the names of the text objects created above; renaming one means renaming it here
  // too.
  engine::console_status(scene, {"Balance", "Win", "DoubleUps"});
}

}  // namespace scenes
