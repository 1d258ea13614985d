/*
 * Tests the WebSocket frame code on byte strings, without a socket. For reading, server_frame
 * builds the wire and read_in_chunks feeds it to a WsReader in pieces, so the same stream can be
 * cut at many places and its messages compared. For writing, client frames are unmasked by hand
 * and compared with their payload.
 */
#include "net/detail/ws_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using net::detail::WsOpcode;
using net::detail::WsReader;

// A server frame: never masked.
std::string server_frame(WsOpcode op, std::string_view payload, bool fin = true) {
  std::string f;
  // The top bit marks the last frame of a message: a whole text frame starts with 0x81, a first
  // fragment with 0x01.
  f.push_back(static_cast<char>((fin ? 0x80 : 0) | static_cast<int>(op)));
  const std::size_t n = payload.size();
  // Lengths below 126 fit in the second byte. 126 there announces a 16-bit length and 127 a 64-bit
  // one, both high byte first: 300 is written as 126, 0x01, 0x2C.
  if (n < 126) {
    f.push_back(static_cast<char>(n));
  } else if (n <= 0xFFFF) {
    f.push_back(126);
    f.push_back(static_cast<char>(n >> 8));
    f.push_back(static_cast<char>(n & 0xFF));
  } else {
    f.push_back(127);
    for (int shift = 56; shift >= 0; shift -= 8) f.push_back(static_cast<char>((n >> shift) & 0xFF));
  }
  return f + std::string(payload);
}

using Messages = std::vector<std::pair<WsOpcode, std::string>>;

// Feeds `wire` to a reader in reads of at most `chunk` bytes, as a socket would deliver it,
// keeping the unused tail in front of the next read.
Messages read_in_chunks(const std::string& wire, std::size_t chunk) {
  WsReader reader;
  Messages out;
  std::string held;
  std::string error;
  for (std::size_t at = 0; at < wire.size(); at += chunk) {
    held += wire.substr(at, chunk);
    // The payload is copied into a string because the view may point into held, which is changed
    // right after. The result is the number of bytes used up, or no value on a protocol fault,
    // with the cause in error.
    const auto used = reader.feed(held, [&](WsOpcode op, std::string_view p) { out.emplace_back(op, std::string(p)); }, error);
    EXPECT_TRUE(used.has_value()) << error;
    if (!used) break;
    held.erase(0, *used);
  }
  // The wire ends on a frame boundary, so a leftover byte means the reader missed part of a frame.
  EXPECT_TRUE(held.empty());
  return out;
}

// Every length form, a fragmented message with a ping between its parts, and a close: the
// same messages come out whether the stream arrives in one read or is cut anywhere.
TEST(WsFrame, FramesCutAcrossReadsOrManyInOneReadGiveTheSameMessages) {
  // 300 bytes need the 16-bit length form and 70000 the 64-bit one.
  const std::string mid(300, 'm'), big(70000, 'b');
  const std::string wire = server_frame(WsOpcode::Text, "42[\"a\"]") + server_frame(WsOpcode::Text, mid) +
                           server_frame(WsOpcode::Text, big) + server_frame(WsOpcode::Text, "he", false) +
                           server_frame(WsOpcode::Ping, "p") + server_frame(WsOpcode::Continuation, "ll", false) +
                           server_frame(WsOpcode::Continuation, "o") + server_frame(WsOpcode::Binary, "\x01") +
                           server_frame(WsOpcode::Text, "") + server_frame(WsOpcode::Close, "\x03\xe8");
  // The fragments "he", "ll" and "o" come out as one Text message, after the ping that was sent
  // between them.
  const Messages expected = {{WsOpcode::Text, "42[\"a\"]"}, {WsOpcode::Text, mid},   {WsOpcode::Text, big},
                             {WsOpcode::Ping, "p"},         {WsOpcode::Text, "hello"}, {WsOpcode::Binary, "\x01"},
                             {WsOpcode::Text, ""},          {WsOpcode::Close, "\x03\xe8"}};
  // One-byte reads cut through every header and length field, while wire.size() delivers all the
  // frames in a single read.
  for (const std::size_t chunk : {wire.size(), std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                  std::size_t{125}, std::size_t{1536}, std::size_t{65536}}) {
    SCOPED_TRACE(chunk);
    EXPECT_EQ(read_in_chunks(wire, chunk), expected);
  }
}

TEST(WsFrame, ProtocolFaultsEndTheStream) {
  // Each wire breaks one rule: 0xC1 sets a reserved bit, 0x83 carries the undefined opcode 3, and
  // control frames must be unfragmented with at most 125 bytes of payload. The last announces
  // 0x10000000 bytes, above the reader's limit of 1 << 20, and must be refused from its header
  // alone. Literals with zero bytes pass their length, or the string would end at the first zero.
  const struct {
    const char* what;
    std::string wire;
  } cases[] = {
      {"masked", std::string("\x81\x81") + "abcd" + "x"},
      {"reserved bits", std::string("\xC1\x01x")},
      {"fragmented control", server_frame(WsOpcode::Ping, "p", false)},
      {"long control", server_frame(WsOpcode::Pong, std::string(126, 'p'))},
      {"continuation alone", server_frame(WsOpcode::Continuation, "x")},
      {"text inside a fragmented text", server_frame(WsOpcode::Text, "a", false) + server_frame(WsOpcode::Text, "b")},
      {"unknown opcode", std::string("\x83\x00", 2)},
      {"too big", std::string("\x81\x7f\x00\x00\x00\x00\x10\x00\x00\x00", 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WsReader reader(1 << 20);
    std::string error;
    int messages = 0;
    EXPECT_FALSE(reader.feed(c.wire, [&](WsOpcode, std::string_view) { ++messages; }, error).has_value());
    EXPECT_FALSE(error.empty());
    // Holds even where the first frame is valid, because an unfinished fragment is not a message
    // yet.
    EXPECT_EQ(messages, 0);
  }
}

TEST(WsFrame, ClientFramesAreMaskedAndTheUpgradeKeyAnswersAsTheProtocolSays) {
  // The sizes sit on both sides of the points where the length form changes.
  for (const std::size_t n : {std::size_t{0}, std::size_t{125}, std::size_t{126}, std::size_t{65535}, std::size_t{65536}}) {
    SCOPED_TRACE(n);
    const std::string payload(n, 'z');
    std::string f;
    net::detail::append_ws_frame(f, WsOpcode::Text, payload, 0x01020304);
    ASSERT_GE(f.size(), 6u);
    EXPECT_EQ(static_cast<unsigned char>(f[0]), 0x81);
    EXPECT_TRUE(static_cast<unsigned char>(f[1]) & 0x80);
    // Header size before the 4-byte mask key: 2 bytes, plus 2 or 8 for an extended length. For n =
    // 126 the frame is 4 + 4 + 126 = 134 bytes.
    const std::size_t head = n < 126 ? 2 : n <= 0xFFFF ? 4 : 10;
    ASSERT_EQ(f.size(), head + 4 + n);
    std::string unmasked = f.substr(head + 4);
    // Masking XORs byte i with key byte i mod 4, so applying it again restores the payload. The
    // key is read from the frame itself, where it follows the length.
    for (std::size_t i = 0; i < n; ++i) unmasked[i] = static_cast<char>(unmasked[i] ^ f[head + (i & 3)]);
    EXPECT_EQ(unmasked, payload);
  }
  EXPECT_EQ(net::detail::ws_accept("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
  const unsigned char nonce[16] = {};
  EXPECT_EQ(net::detail::ws_key(nonce), "AAAAAAAAAAAAAAAAAAAAAA==");
}

}  // namespace
