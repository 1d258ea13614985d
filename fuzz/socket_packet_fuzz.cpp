// libFuzzer target for the socket link's packet reader: any frame gives a packet or a
// reason, never a throw; an event read back from its own encoding is the same event.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/socket_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  const net::Packet p = net::parse_packet(frame);
  if (p.kind == net::PacketKind::Malformed && p.reason.empty()) std::abort();
  if (p.kind == net::PacketKind::Event) {
    const net::Packet again = net::parse_packet(net::encode_event(p.name, p.data));
    if (again.kind != net::PacketKind::Event || again.name != p.name || again.data != p.data) std::abort();
  }
  return 0;
}
