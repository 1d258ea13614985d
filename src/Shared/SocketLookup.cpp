#include "Shared/SocketLookup.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Shared/SocketReplyLine.h"
#include "engine/world.h"

namespace Shared {
namespace {

net::SocketClient* g_current = nullptr;
std::uint64_t g_world = 0;  // the world generation the entries below belong to

std::vector<const net::SocketClient*>& withdrawn() {
  static std::vector<const net::SocketClient*> list;
  return list;
}

// A reset world has torn down every connection object: what was noted about their
// clients is void, and a new client may now live at an old address.
void drop_earlier_world() {
  const auto now = engine::world().generation();
  if (now == g_world) return;
  g_world = now;
  g_current = nullptr;
  withdrawn().clear();
}

}  // namespace

net::SocketClient* FindSocketClient() {
  drop_earlier_world();
  return g_current;
}

void ProvideSocketClient(net::SocketClient* client) {
  drop_earlier_world();
  auto& w = withdrawn();
  w.erase(std::remove(w.begin(), w.end(), client), w.end());  // a new client at an old address
  g_current = client;
}

void WithdrawSocketClient(net::SocketClient* client) {
  if (!client) return;
  drop_earlier_world();
  if (g_current == client) g_current = nullptr;
  SocketReplyLines::forget(*client);
  if (!SocketClientGone(client)) withdrawn().push_back(client);
}

bool SocketClientGone(const net::SocketClient* client) {
  drop_earlier_world();
  const auto& w = withdrawn();
  return client && std::find(w.begin(), w.end(), client) != w.end();
}

}  // namespace Shared
