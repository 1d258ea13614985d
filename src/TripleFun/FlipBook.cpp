/*
 * Cycles an image through a book's sprites as a coroutine.
 */
#include "TripleFun/FlipBook.h"

#include "engine/object.h"

namespace TripleChance::GamePlay {

// The routine keeps a reference, not a copy, so the book and its gate flag must outlive it.
engine::Routine PlayFlipBook(const FlipBook& book) {
  for (;;) {
    if (book.gate && !*book.gate) co_return;
    if (auto* img = book.image.get(); img && img->gameObject()) img->gameObject()->SetActive(true);
    if (book.frames.empty()) {
      co_await engine::wait(book.interval);
      continue;
    }
    for (const auto& frame : book.frames) {
      if (auto* img = book.image.get()) img->set_sprite(frame);
      co_await engine::wait(book.interval);
    }
  }
}

}  // namespace TripleChance::GamePlay
