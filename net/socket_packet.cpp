#include "net/socket_packet.h"

#include <cctype>

#include "engine/json_record.h"

namespace net {
namespace {

Packet malformed(std::string reason) {
  Packet p;
  p.kind = PacketKind::Malformed;
  p.reason = std::move(reason);
  return p;
}

Packet of_kind(PacketKind kind) {
  Packet p;
  p.kind = kind;
  return p;
}

// socket.io packet inside an Engine.IO message: type digit, optional "/nsp,", optional
// ack id, then the JSON body.
Packet parse_socket_io(std::string_view body) {
  if (body.empty()) return malformed("empty message");
  const char type = body.front();
  body.remove_prefix(1);
  if (type < '0' || type > '6') return malformed("unknown socket.io packet type");
  if (!body.empty() && body.front() == '/') {
    const auto comma = body.find(',');
    std::string_view nsp = body.substr(0, comma);
    if (nsp != "/") return of_kind(PacketKind::Ignored);  // not our namespace
    body = comma == std::string_view::npos ? std::string_view{} : body.substr(comma + 1);
  }
  if (type == '4') {
    Packet p = of_kind(PacketKind::ServerError);
    p.reason = std::string(body);  // as sent: a JSON text such as "bad tkn", or an object
    return p;
  }
  if (type != '2') return of_kind(PacketKind::Ignored);  // connect, disconnect, ack, binary
  while (!body.empty() && std::isdigit(static_cast<unsigned char>(body.front())))
    body.remove_prefix(1);  // an ack id the server asks for; we send no acks back

  std::string error;
  auto parsed = engine::parse_json_as<nlohmann::json>(body, &error);
  if (!parsed) return malformed("event is not JSON: " + error);
  nlohmann::json& array = *parsed;
  if (!array.is_array() || array.empty() || array.size() > 2)
    return malformed("event is not an array of one or two elements");
  if (!array[0].is_string()) return malformed("event name is not a text");
  if (array.size() == 2 && !array[1].is_object()) return malformed("event data is not an object");

  Packet p;
  p.kind = PacketKind::Event;
  p.name = array[0].get<std::string>();
  if (array.size() == 2) p.data = std::move(array[1]);
  return p;
}

}  // namespace

Packet parse_packet(std::string_view frame) {
  if (frame.empty()) return malformed("empty frame");
  const char type = frame.front();
  std::string_view rest = frame.substr(1);
  switch (type) {
    case '0': {
      const auto parsed = engine::parse_json_as<nlohmann::json>(rest);
      if (!parsed || !parsed->is_object()) return malformed("open packet is not an object");
      const nlohmann::json& open = *parsed;
      auto sid = open.find("sid");
      if (sid == open.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty())
        return malformed("open packet has no sid");
      Packet p;
      p.kind = PacketKind::Open;
      p.sid = sid->get<std::string>();
      return p;
    }
    case '1': return of_kind(PacketKind::Close);
    case '2': {
      Packet p;
      p.kind = PacketKind::Ping;
      p.payload = std::string(rest);
      return p;
    }
    case '3': return of_kind(PacketKind::Pong);
    case '4': return parse_socket_io(rest);
    case '5':
    case '6': return of_kind(PacketKind::Ignored);
    default: return malformed("unknown Engine.IO packet type");
  }
}

std::string encode_event(std::string_view name) {
  return "42" + nlohmann::json::array({name}).dump();
}

std::string encode_event(std::string_view name, const nlohmann::json& data) {
  if (data.is_null()) return encode_event(name);
  // Replacement keeps a stray invalid UTF-8 byte from throwing on the caller's thread.
  return "42" + nlohmann::json::array({name, data}).dump(-1, ' ', false,
                                                        nlohmann::json::error_handler_t::replace);
}

std::string SocketAddress::masked() const {
  const auto at = url.find("tkn=");
  if (at == std::string::npos) return url;
  auto end = url.find('&', at);
  return url.substr(0, at + 4) + "***" + (end == std::string::npos ? "" : url.substr(end));
}

std::optional<SocketAddress> make_socket_address(std::string_view host_setting,
                                                 std::string_view access_token) {
  SocketAddress a;
  std::string_view rest = host_setting;
  if (rest.starts_with("https://")) {
    a.tls = true;
    rest.remove_prefix(8);
  } else if (rest.starts_with("wss://")) {
    a.tls = true;
    rest.remove_prefix(6);
  } else if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else if (rest.starts_with("ws://")) {
    rest.remove_prefix(5);
  }
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (rest.empty() || rest.find_first_of("/?# ") != std::string_view::npos) return std::nullopt;

  const auto colon = rest.rfind(':');
  if (colon != std::string_view::npos && rest.find(']') == std::string_view::npos) {
    a.host = std::string(rest.substr(0, colon));
    a.port = std::string(rest.substr(colon + 1));
    if (a.host.empty() || a.port.empty()) return std::nullopt;
    for (char c : a.port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  } else {
    a.host = std::string(rest);
    a.port = a.tls ? "443" : "80";
  }
  a.host_header = std::string(rest);
  a.target = "/socket.io/?EIO=3&transport=websocket&tkn=" + std::string(access_token);
  a.url = (a.tls ? "wss://" : "ws://") + a.host_header + a.target;
  return a;
}

}  // namespace net
