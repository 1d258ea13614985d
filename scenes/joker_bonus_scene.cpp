// The "JokerBonusGameScene": the card row, the 52-card deck the row copies from, the payout
// table, the double-up panel, the texts and the bottom panel of buttons.
#include <array>
#include <string>
#include <vector>

#include "Common/ButtonBlinker.h"
#include "JokerBonus/Scripts/GameHandler.h"
#include "engine/audio.h"
#include "engine/console.h"
#include "engine/world.h"
#include "scenes/lobby_scenes.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

constexpr const char* kBackSprite = "card_back";

// A card object: its face picture, a button and the hold label.
Card* card_object(engine::GameObject* parent, const std::string& name, const std::string& sprite) {
  auto* b = button(parent, name, "", {0, 0, 180, 260});
  b->image()->set_sprite(sprite);
  auto* label = text(b->gameObject(), "Label", "", {0, -100, 180, 50}, 32);
  label->set_color(engine::Color::yellow());
  return b->gameObject()->AddComponent<Card>();
}

// Lays the dealt cards side by side in their order: each copy lands at the row's centre.
class CardRow : public engine::Component {
 public:
  void Update() override {
    std::vector<engine::GameObject*> shown;
    for (const auto& c : gameObject()->children())
      if (c->activeSelf() && !c->destroy_pending()) shown.push_back(c.get());
    const float mid = (static_cast<float>(shown.size()) - 1) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->rect().position.x = (static_cast<float>(i) - mid) * 210;
  }
};

// The payout rows, highest first; the tenth amount has no hand of its own and stays hidden.
constexpr std::array<std::string_view, 10> kRowLabels = {
    JokerHands::kRoyalFlush, JokerHands::kStraightFlush, JokerHands::kFourOfAKind, JokerHands::kFullHouse,
    JokerHands::kFlush,      JokerHands::kStraight,      JokerHands::kThreeOfAKind, JokerHands::kTwoPairs,
    JokerHands::kJacksBetter, ""};

}  // namespace

void build_joker_bonus_scene(engine::Scene& scene) {
  engine::GameObject* root = canvas(scene);
  image(root, "Background", "joker_background", {0, 0, 1920, 1080});
  engine::GameObject* table = panel(root, "JokerTable", {0, 0, 1920, 1080});
  auto* list = table->AddComponent<CardList>();
  auto* game = table->AddComponent<GameHandler>();

  // The deck the row copies from, and the card back.
  engine::GameObject* deck = panel(table, "Deck", {0, 0, 0, 0}, false);
  for (int s = 0; s < kSuits; ++s)
    for (int r = 0; r < kRanks; ++r) {
      const std::string face = ShortFace(static_cast<Rank>(r), static_cast<Suit>(s));
      Card* c = card_object(deck, face, "card_" + face);
      describe_card("card_" + face, std::string_view(face).substr(0, face.size() - 1), SuitName(static_cast<Suit>(s)));
      c->rank = static_cast<Rank>(r);
      c->suit = static_cast<Suit>(s);
      list->deck.emplace_back(c);
    }
  Card* back = card_object(deck, "Back", kBackSprite);
  describe_card_back(kBackSprite);
  back->isBack = true;
  game->defaultCard = back;

  game->Score_Text = text(root, "Balance", "0.00", {640, 480, 360, 70}, 44);
  game->Bet_Text = text(root, "BetValue", "0", {640, 410, 360, 60}, 40);
  button(root, "CloseBtn", "Close", {860, 480, 160, 80}, [game] { game->CloseScene(); });

  // The payout table: each row's own label, and its amount in its first child.
  engine::GameObject* payouts = panel(root, "Payouts", {-560, 220, 700, 520}, true, "joker_payouts");
  for (std::size_t i = 0; i < kRowLabels.size(); ++i) {
    const float y = 230.f - 50.f * static_cast<float>(i);
    engine::GameObject* row = panel(payouts, "Payout" + std::to_string(i + 1), {0, y, 680, 46});
    auto* amount = text(row, "Amount", std::to_string(game->defaultWinningAmounts[i]), {230, 0, 200, 46}, 34);
    row->AddComponent<engine::Text>(std::string(kRowLabels[i]))->set_font_size(34);
    row->AddComponent<engine::ConsoleLine>()->describe = [row = engine::Weak<engine::GameObject>(row), amount] {
      auto* label = row ? row->GetComponent<engine::Text>() : nullptr;
      return (label ? label->text() : std::string()) + " " + amount->text();
    };
    if (kRowLabels[i].empty()) row->SetActive(false);
    game->winningTypes.emplace_back(row);
    game->winningAmounts.emplace_back(amount);
  }

  // The row of cards; the double-up panel takes its place while a mystery card is out.
  game->centerCards = panel(root, "CenterCards", {0, -215, 1100, 270});  // below the payouts
  game->centerCards->AddComponent<CardRow>();
  // One console line for the row: each card by its face (tap it by that name), held ones marked.
  game->centerCards->AddComponent<engine::ConsoleLine>()->describe =
      [row = engine::Weak<engine::GameObject>(game->centerCards.get())] {
        std::string out;
        if (!row) return out;
        for (const auto& c : row->children()) {
          if (!c->activeSelf() || c->destroy_pending()) continue;
          if (!out.empty()) out += "  ";
          out += c->name();
          if (auto* label = c->child(0) ? c->child(0)->GetComponent<engine::Text>() : nullptr; label && !label->text().empty())
            out += " (" + label->text() + ")";
        }
        return out;
      };
  engine::GameObject* dup = panel(root, "DoubleUpPanel", {0, -215, 1100, 270}, false);
  auto* mystery = image(dup, "MysteryCard", kBackSprite, {0, 0, 180, 260});
  mystery->gameObject()->AddComponent<engine::ConsoleLine>()->describe =
      [mystery = engine::Weak<engine::Image>(mystery)] {
        if (!mystery) return std::string();
        const std::string& s = mystery->sprite();
        return s == kBackSprite ? std::string("?") : s.substr(5);
      };
  text(dup, "MysteryPrompt", "Is this mystery card higher than an 8 or smaller than a 6?", {0, 170, 1000, 50}, 32);
  game->doubleUpPanel = dup;
  game->goodLuckText = text(root, "GoodLuck", "Good Luck!", {0, -60, 800, 120}, 72)->gameObject();
  game->goodLuckText->SetActive(false);

  game->Pop_Up_Text = text(root, "PopUp", "", {400, 170, 900, 60}, 36);
  game->Deal_Text = text(root, "DealText", "", {400, 110, 900, 60}, 36);
  game->Help_Text = text(root, "Help", "Raise the bet with Bet, then Deal. Jacks or better and pairs hold by themselves.",
                         {0, -250, 1500, 60}, 30);

  // The buttons, told apart by their names.
  engine::GameObject* bottom = panel(root, "BottomPanel", {0, -420, 1900, 140}, true, "joker_bottom");
  game->bottomPanel = bottom;
  struct Control {
    const char* name;
    void (GameHandler::*op)();
  };
  const Control controls[] = {{"Bet", &GameHandler::Bet},         {"Deal", &GameHandler::Deal},
                              {"Cancel", &GameHandler::CancelAll}, {"Take", &GameHandler::Take},
                              {"D-Up", &GameHandler::Double_Up},   {"Big", &GameHandler::Big},
                              {"Small", &GameHandler::Small}};
  float x = -780;
  for (const auto& c : controls) {
    auto op = c.op;
    auto* b = button(bottom, c.name, c.name, {x, 0, 220, 100}, [game, op] { (game->*op)(); });
    const std::string sprite = std::string("joker_btn_") + c.name;
    b->image()->set_sprite(sprite);
    auto* blinker = b->gameObject()->AddComponent<ButtonBlinker>();
    blinker->sprite1 = sprite;
    blinker->sprite2 = sprite + "_lit";
    x += 260;
  }

  game->audioSource = table->AddComponent<engine::AudioSource>();
  game->startAudio = engine::audio_clip("joker_start", engine::Seconds(1.5));
  game->betAudio = engine::audio_clip("joker_bet", engine::Seconds(0.2));
  game->cardDrawAudio = engine::audio_clip("joker_card_draw", engine::Seconds(0.3));
  game->dupAudio = engine::audio_clip("joker_double_up", engine::Seconds(0.6));
  game->dupRevealAudio = engine::audio_clip("joker_double_reveal", engine::Seconds(0.8));
  engine::console_status(scene, {"Balance", "BetValue"}, "PopUp");
}

}  // namespace scenes
