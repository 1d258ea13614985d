#include "net/socket_packet.h"

#include <algorithm>
#include <cctype>

#include "engine/json_record.h"
#include "engine/json_scan.h"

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
bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view t) {
  std::size_t from = 0, to = t.size();
  while (from < to && is_ws(t[from])) ++from;
  while (to > from && is_ws(t[to - 1])) --to;
  return t.substr(from, to - from);
}

// The event's name, a JSON string as it stands in the frame. A plain name is taken as it
// is; one with escapes or other than ASCII goes through the parser, which decodes and
// checks it. False (p then malformed) when it is not a text.
bool decode_name(std::string_view name, Packet& p) {
  if (name.find('\\') == std::string_view::npos &&
      std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    p.kind = PacketKind::Event;
    p.name = std::string(name.substr(1, name.size() - 2));
    return true;
  }
  std::string error;
  const auto decoded = engine::parse_json_as<nlohmann::json>(name, &error);
  if (!decoded || !decoded->is_string()) {
    p = malformed("event name is not JSON: " + error);
    return false;
  }
  p.kind = PacketKind::Event;
  p.name = decoded->get<std::string>();
  return true;
}

// The network side's cut of `["name"]` / `["name",{...}]`: the name is read, the data's
// text is whatever stands between the name's comma and the closing bracket. Its reader
// checks it: a text that is not one JSON object (a third element, a bracket that closes
// nothing) fails there, as it would have failed here.
Packet split_event(std::string_view body) {
  body = trimmed(body);
  if (body.empty()) return malformed("event is not JSON: empty");
  if (body.front() != '[') return malformed("event is not an array of one or two elements");
  if (body.size() < 2 || body.back() != ']') return malformed("event is not JSON: the array is not closed");
  const std::string_view inner = body.substr(1, body.size() - 2);
  std::size_t i = 0;
  while (i < inner.size() && is_ws(inner[i])) ++i;
  if (i == inner.size()) return malformed("event is not an array of one or two elements");
  if (inner[i] != '"') return malformed("event name is not a text");
  const auto len = engine::scan_json_value(inner.substr(i));
  if (!len) return malformed("event is not JSON (or nests too deep)");
  Packet p;
  if (!decode_name(trimmed(inner.substr(i, *len)), p)) return p;
  const std::string_view rest = trimmed(inner.substr(i + *len));
  if (rest.empty()) return p;
  if (rest.front() != ',') return malformed("event is not JSON: expected , or ]");
  p.data_text = trimmed(rest.substr(1));
  if (p.data_text.empty() || p.data_text.front() != '{') return malformed("event data is not an object");
  return p;
}

// The event array `["name"]` or `["name",{...}]`, checked element by element in one pass
// without building a value; the data's text is kept as a view.
Packet read_event(std::string_view body, bool build_data) {
  if (!build_data) return split_event(body);
  std::string_view elements[3];
  std::size_t count = 0;
  std::size_t i = body.find_first_not_of(" \t\r\n");
  if (i == std::string_view::npos) return malformed("event is not JSON: empty");
  if (body[i] != '[') return malformed("event is not an array of one or two elements");
  ++i;
  if (const auto next = body.find_first_not_of(" \t\r\n", i); next != std::string_view::npos && body[next] == ']') {
    if (!trimmed(body.substr(next + 1)).empty()) return malformed("event is not JSON: text after the array");
    return malformed("event is not an array of one or two elements");
  }
  for (;;) {
    const auto len = engine::scan_json_value(body.substr(i));
    if (!len) return malformed("event is not JSON (or nests too deep)");
    if (count == 3) return malformed("event is not an array of one or two elements");
    elements[count++] = trimmed(body.substr(i, *len));
    i += *len;
    if (i >= body.size()) return malformed("event is not JSON: the array is not closed");
    if (body[i] == ',') {
      ++i;
      continue;
    }
    if (body[i] != ']') return malformed("event is not JSON: expected , or ]");
    if (!trimmed(body.substr(i + 1)).empty()) return malformed("event is not JSON: text after the array");
    break;
  }
  if (count > 2) return malformed("event is not an array of one or two elements");
  const std::string_view name = elements[0];
  if (name.front() != '"') return malformed("event name is not a text");
  if (count == 2 && elements[1].front() != '{') return malformed("event data is not an object");

  Packet p;
  if (!decode_name(name, p)) return p;
  if (count == 2) {
    p.data_text = elements[1];
    if (build_data) {
      std::string error;
      auto data = engine::parse_json_quick<nlohmann::json>(p.data_text, &error);
      if (!data) return malformed("event is not JSON: " + error);
      p.data = std::move(*data);
    }
  }
  return p;
}

Packet parse_socket_io(std::string_view body, bool build_data) {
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
  return read_event(body, build_data);
}

}  // namespace

Packet parse_packet(std::string_view frame, bool build_data) {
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
    case '4': return parse_socket_io(rest, build_data);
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
