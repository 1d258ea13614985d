// WebSocket frames as the client side of the socket link reads and writes them: one pass
// over whatever a read brought, splitting every whole frame in it, the masked frame of a
// send and the upgrade's key. Used by the socket client's io thread; no shared state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net::detail {

enum class WsOpcode : std::uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

// The frames of one connection in arrival order; the reads may cut a frame anywhere.
class WsReader {
 public:
  explicit WsReader(std::size_t max_message = std::size_t{16} << 20) : max_(max_message) {}

  // Hands every whole message (text or binary, fragments joined) and control frame at the
  // start of `bytes` to on(opcode, payload), and returns the bytes used: a frame cut short
  // is left for the next call, with more bytes behind it. None on a protocol fault, with
  // `error` saying which; the connection is then unusable.
  template <class OnMessage>
  std::optional<std::size_t> feed(std::string_view bytes, OnMessage&& on, std::string& error);

 private:
  std::size_t max_;
  std::string partial_;               // the earlier fragments of a message
  std::optional<WsOpcode> partial_op_;  // set while a fragmented message is open
};

// Appends one client frame (final, masked with `mask`) to out.
void append_ws_frame(std::string& out, WsOpcode op, std::string_view payload, std::uint32_t mask);

// The upgrade's Sec-WebSocket-Key from 16 bytes, and the Sec-WebSocket-Accept the server
// must answer to a key.
std::string ws_key(const unsigned char (&nonce)[16]);
std::string ws_accept(std::string_view key);

template <class OnMessage>
std::optional<std::size_t> WsReader::feed(std::string_view bytes, OnMessage&& on, std::string& error) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  std::size_t pos = 0;
  for (;;) {
    const std::size_t left = bytes.size() - pos;
    if (left < 2) return pos;
    const std::uint8_t b0 = byte(pos), b1 = byte(pos + 1);
    const bool fin = (b0 & 0x80) != 0;
    const auto op = static_cast<WsOpcode>(b0 & 0x0F);
    if (b0 & 0x70) return error = "reserved bits set", std::nullopt;
    if (b1 & 0x80) return error = "masked frame from the server", std::nullopt;
    std::uint64_t len = b1 & 0x7F;
    std::size_t head = 2;
    if (len == 126) {
      if (left < 4) return pos;
      len = (std::uint64_t{byte(pos + 2)} << 8) | byte(pos + 3);
      head = 4;
    } else if (len == 127) {
      if (left < 10) return pos;
      len = 0;
      for (std::size_t i = 0; i < 8; ++i) len = (len << 8) | byte(pos + 2 + i);
      head = 10;
    }
    const bool control = (b0 & 0x08) != 0;
    if (control && (!fin || len > 125)) return error = "bad control frame", std::nullopt;
    if (len > max_ || (op == WsOpcode::Continuation && partial_.size() + len > max_))
      return error = "message too big", std::nullopt;
    if (left - head < len) return pos;
    const std::string_view payload = bytes.substr(pos + head, static_cast<std::size_t>(len));
    pos += head + static_cast<std::size_t>(len);
    switch (op) {
      case WsOpcode::Close:
      case WsOpcode::Ping:
      case WsOpcode::Pong: on(op, payload); break;
      case WsOpcode::Text:
      case WsOpcode::Binary:
        if (partial_op_) return error = "new message inside a fragmented one", std::nullopt;
        if (fin) {
          on(op, payload);
        } else {
          partial_op_ = op;
          partial_.assign(payload);
        }
        break;
      case WsOpcode::Continuation:
        if (!partial_op_) return error = "continuation without a message", std::nullopt;
        partial_.append(payload);
        if (fin) {
          const WsOpcode whole = *partial_op_;
          partial_op_.reset();
          on(whole, std::string_view(partial_));
          partial_.clear();
        }
        break;
      default: return error = "unknown opcode", std::nullopt;
    }
  }
}

}  // namespace net::detail
