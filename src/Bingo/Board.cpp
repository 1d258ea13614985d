/*
 * Keeps one ticket's stake and translates its cells between the screen and the line rules. The
 * look of a cell is stored nowhere but in its picture: ReadCells derives a BingoLines::Ticket from
 * labels and sprites, and ShowCells writes the looks back, so both need the same two sprite names.
 * Taps go on to the Gameplay screen, which keeps its own count of the stakes beside the ticket's.
 */
#include "Bingo/Board.h"

#include "Bingo/Gameplay.h"
#include "engine/log.h"
#include "engine/number_text.h"

namespace {

engine::Text* cell_label(engine::Button* b) {
  auto* first = b && b->gameObject() ? b->gameObject()->child(0) : nullptr;
  return first ? first->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void Board::Start() {
  // The first cell's picture at start becomes the plain look of all cells.
  if (!boxes.empty() && boxes[0] && boxes[0]->image()) defaultBoxSprite = boxes[0]->image()->sprite();
  BetValue_ = 0;
  ShowBetValue();
}

void Board::AddBet(int index) {
  Gameplay* screen = Gameplay::instance.get();
  // Asked before anything is counted, so a refused tap changes neither count. index has to be this
  // ticket's place in the screen's stake list.
  if (!screen || !screen->CanStake()) return;
  ++BetValue_;
  ShowBetValue();
  screen->AddBet(index);
}

void Board::TakeStake(std::int32_t played) {
  // Points added since the send stay: 3 played out of 5 leaves 2. Playing more than the ticket
  // holds leaves 0, never a negative stake.
  BetValue_ = played > BetValue_ ? 0 : BetValue_ - played;
  ShowBetValue();
}

void Board::ShowBetValue() {
  if (betValueText) betValueText->set_text(std::to_string(BetValue_));
}

int Board::CellNumber(int i) const {
  if (i < 0 || i >= static_cast<int>(boxes.size())) return 0;
  auto* label = cell_label(boxes[i].get());
  const auto n = label ? engine::parse_int_tolerant(label->text()) : std::nullopt;
  return n ? static_cast<int>(*n) : 0;
}

BingoLines::Ticket Board::ReadCells(const std::string& drawnSprite, const std::string& lineSprite) const {
  BingoLines::Ticket t;
  for (int i = 0; i < 25 && i < static_cast<int>(boxes.size()); ++i) {
    t.numbers[i] = CellNumber(i);
    engine::Image* image = boxes[i] ? boxes[i]->image() : nullptr;
    const std::string& sprite = image ? image->sprite() : defaultBoxSprite;
    t.looks[i] = sprite == drawnSprite ? BingoLines::Look::Drawn
                 : sprite == lineSprite ? BingoLines::Look::Line
                                        : BingoLines::Look::Default;
  }
  return t;
}

void Board::ShowCells(const BingoLines::Ticket& t, const std::string& drawnSprite, const std::string& lineSprite) {
  for (int i = 0; i < 25 && i < static_cast<int>(boxes.size()); ++i) {
    engine::Button* cell = boxes[i].get();
    if (!cell) continue;
    const BingoLines::Look look = t.looks[i];
    const std::string& sprite = look == BingoLines::Look::Drawn  ? drawnSprite
                                : look == BingoLines::Look::Line ? lineSprite
                                                                 : defaultBoxSprite;
    // The whole ticket passes here for each drawn number, so a cell is written only when its
    // picture or colour differs.
    if (auto* image = cell->image(); image && image->sprite() != sprite) image->set_sprite(sprite);
    const engine::Color color = look == BingoLines::Look::Default ? engine::Color::black() : engine::Color::red();
    if (auto* label = cell_label(cell); label && label->color() != color) label->set_color(color);
  }
}

ListToMatrixConverter::Matrix ListToMatrixConverter::ConvertButtonListToMatrix(
    const std::vector<engine::Weak<engine::Button>>& list) {
  // Places beyond a short list stay null; cell_label accepts that when the matrix is logged.
  Matrix m(5, std::vector<engine::Button*>(5, nullptr));
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      if (static_cast<std::size_t>(5 * r + c) < list.size()) m[r][c] = list[5 * r + c].get();
  return m;
}

void ListToMatrixConverter::DisplayMatrix(const Matrix& m) {
  engine::log_info("Matrix:");
  for (std::size_t r = 0; r < m.size(); ++r)
    for (std::size_t c = 0; c < m[r].size(); ++c) {
      auto* label = cell_label(m[r][c]);
      engine::log_info("Row: " + std::to_string(r) + ", Col: " + std::to_string(c) +
                       ", Button: " + (label ? label->text() : std::string()));
    }
}
