// libFuzzer target for the socket link's packet reader: any frame gives a packet or a
// reason, never a throw; an event read back from its own encoding is the same event; an
// event only cut out by the network side and parsed by its reader is the same event.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/json_scan.h"
#include "net/socket_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  const net::Packet p = net::parse_packet(frame);
  if (p.kind == net::PacketKind::Malformed && p.reason.empty()) std::abort();
  if (p.kind == net::PacketKind::Event) {
    const net::Packet again = net::parse_packet(net::encode_event(p.name, p.data));
    if (again.kind != net::PacketKind::Event || again.name != p.name || again.data != p.data) std::abort();
  }
  const net::Packet cut = net::parse_packet(frame, false);
  bool cut_ok = cut.kind == net::PacketKind::Event;
  nlohmann::json cut_data;
  if (cut_ok && !cut.data_text.empty()) {
    auto d = engine::parse_json_quick<nlohmann::json>(cut.data_text);
    cut_ok = d && d->is_object();
    if (cut_ok) cut_data = std::move(*d);
  }
  if (cut_ok != (p.kind == net::PacketKind::Event)) std::abort();
  if (cut_ok && (cut.name != p.name || cut_data != p.data)) std::abort();
  return 0;
}
