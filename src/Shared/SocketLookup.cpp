#include "Shared/SocketLookup.h"

#include <algorithm>
#include <vector>

#include "Shared/SocketReplyLine.h"

namespace Shared {
namespace {

net::SocketClient* g_current = nullptr;

std::vector<const net::SocketClient*>& withdrawn() {
  static std::vector<const net::SocketClient*> list;
  return list;
}

}  // namespace

net::SocketClient* FindSocketClient() { return g_current; }

void ProvideSocketClient(net::SocketClient* client) {
  auto& w = withdrawn();
  w.erase(std::remove(w.begin(), w.end(), client), w.end());  // a new client at an old address
  g_current = client;
}

void WithdrawSocketClient(net::SocketClient* client) {
  if (!client) return;
  if (g_current == client) g_current = nullptr;
  SocketReplyLines::forget(*client);
  if (!SocketClientGone(client)) withdrawn().push_back(client);
}

bool SocketClientGone(const net::SocketClient* client) {
  const auto& w = withdrawn();
  return client && std::find(w.begin(), w.end(), client) != w.end();
}

}  // namespace Shared
