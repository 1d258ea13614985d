// The text packets of the socket link: Engine.IO 3 framing around socket.io events on
// the default namespace, and the link's address. Pure functions, any thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace net {

// Engine.IO packet types, as their leading digit on the wire.
enum class EngineType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

// What one server frame means to the client, after the checks.
enum class PacketKind {
  Open,      // the server's open packet; sid holds the connection id
  Close,     // the server closes the session
  Ping,      // the server pings; payload is echoed back in the pong
  Pong,      // the answer to our ping
  Event,     // a socket.io event on "/": name and data (null when none)
  Ignored,      // well-formed, nothing to do (connect, ack, other namespace, noop, ...)
  ServerError,  // the server's socket.io error on "/" (a refused token); reason holds its text
  Malformed     // wrong shape; reason says why
};

struct Packet {
  PacketKind kind = PacketKind::Malformed;
  std::string sid;         // Open
  std::string payload;     // Ping
  std::string name;        // Event
  nlohmann::json data;     // Event: the one JSON object argument, or null (unless left as text)
  std::string_view data_text;  // Event: that object's JSON text, a view into the frame; empty: none
  std::string reason;      // Malformed, ServerError
};

// Reads one WebSocket text frame. Never throws. With build_data false an event's data is
// only cut out of the frame, unchecked, for whoever reads it (data stays null): a text
// that is not one JSON object fails the reader's parse instead of this one.
Packet parse_packet(std::string_view frame, bool build_data = true);

// `42["name"]` and `42["name",{...}]`; data must be an object or null.
std::string encode_event(std::string_view name);
std::string encode_event(std::string_view name, const nlohmann::json& data);

inline constexpr std::string_view kPingPacket = "2";
inline constexpr std::string_view kEngineClosePacket = "1";
inline constexpr std::string_view kDisconnectPacket = "41";

// Where the link goes, built from the host setting and the access token.
// A host of "https://h" makes a wss link; "http://h" or a bare "h" a ws link. The port
// is the one written in the host, if any; none is added.
struct SocketAddress {
  bool tls = false;
  std::string host;  // name or address, without port
  std::string port;  // "80" / "443" when the host gives none
  std::string host_header;  // host, and ":port" when the setting wrote one
  std::string target;  // "/socket.io/?EIO=3&transport=websocket&tkn=..."
  std::string url;     // the whole address; carries the token: never log it, log masked()
  std::string masked() const;  // the address with the token's value hidden
};

std::optional<SocketAddress> make_socket_address(std::string_view host_setting,
                                                 std::string_view access_token);

}  // namespace net
