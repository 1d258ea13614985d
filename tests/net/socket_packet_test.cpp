/*
 * Checks the text layer beneath the socket client by calling it directly, with no server, thread
 * or frame step. Literal frames go through parse_packet and the kind, name, data and reason that
 * come back are compared; encode_event and make_socket_address are checked the same way in the
 * other direction. One test runs both modes of parse_packet on the same frames, so a change to how
 * one mode judges a frame has to be matched in the other.
 */
#include "net/socket_packet.h"

#include <gtest/gtest.h>

#include "engine/json_scan.h"

namespace {

using net::PacketKind;

// The first digit is the transport packet type and, after a 4, the second is the message type: 42
// is an event, 44 an error. A namespace and an ack id may stand before the JSON array, as in
// 42/chat,[...] and 4217[...]. Only the default namespace counts, so 42/, is an event and 42/chat,
// is Ignored. An event's data must be one object or be absent: 5, [1], null and {},{} all make the
// frame Malformed.
TEST(SocketPacket, ServerFramesAreReadOrRejectedByShape) {
  const struct {
    std::string_view in;
    PacketKind kind;
    std::string_view name = "";
    // An event without a payload leaves data as JSON null, which dumps as "null".
    std::string_view data = "null";
  } cases[] = {
      {R"(0{"sid":"abc","pingInterval":25000})", PacketKind::Open},
      {R"(0{"pingInterval":25000})", PacketKind::Malformed},
      {"0[1]", PacketKind::Malformed},
      {"1", PacketKind::Close},
      {"2probe", PacketKind::Ping},
      {"3", PacketKind::Pong},
      {"40", PacketKind::Ignored},
      {"41", PacketKind::Ignored},
      {R"(43[{"a":1}])", PacketKind::Ignored},
      {R"(44"bad tkn")", PacketKind::ServerError},
      {R"(44/chat,"bad tkn")", PacketKind::Ignored},
      {R"(42["OnWinNo",{"winNo":7}])", PacketKind::Event, "OnWinNo", R"({"winNo":7})"},
      {R"(42["OnWait"])", PacketKind::Event, "OnWait"},
      {R"(42/,["OnWait"])", PacketKind::Event, "OnWait"},
      {R"(4217["OnWait"])", PacketKind::Event, "OnWait"},  // server asks an ack: event still counts
      {R"(42/chat,["OnWait"])", PacketKind::Ignored},
      {"42[", PacketKind::Malformed},
      {"42", PacketKind::Malformed},
      {"42[]", PacketKind::Malformed},
      {"42[1]", PacketKind::Malformed},
      {R"(42["x",5])", PacketKind::Malformed},
      {R"(42["x",[1]])", PacketKind::Malformed},
      {R"(42["x",null])", PacketKind::Malformed},
      {R"(42["x",{},{}])", PacketKind::Malformed},
      {R"(42{"x":1})", PacketKind::Malformed},
      {"4", PacketKind::Malformed},
      {"49", PacketKind::Malformed},
      {"6", PacketKind::Ignored},
      {"", PacketKind::Malformed},
      {"9hello", PacketKind::Malformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in));
    const net::Packet p = net::parse_packet(c.in);
    EXPECT_EQ(p.kind, c.kind);
    if (c.kind == PacketKind::Event) {
      EXPECT_EQ(p.name, c.name);
      EXPECT_EQ(p.data.dump(), c.data);
    }
    if (c.kind == PacketKind::Malformed) {
      EXPECT_FALSE(p.reason.empty());
    }
  }
  // The table does not look at these two fields: the sid of an open packet, and the text after a
  // ping's digit.
  EXPECT_EQ(net::parse_packet(R"(0{"sid":"abc"})").sid, "abc");
  EXPECT_EQ(net::parse_packet("2probe").payload, "probe");
}

// At 100000 levels a parser that recurses once per level can exhaust the stack, so the depth must
// be refused in an orderly way. The first two frames are balanced, valid JSON and can only be
// Malformed because of their depth; the third never closes its arrays.
TEST(SocketPacket, DeeplyNestedPayloadsAreDroppedAsMalformed) {
  const std::string deep_array(100000, '[');
  std::string deep_object;
  for (int i = 0; i < 100000; ++i) deep_object += R"({"a":)";
  const std::string cases[] = {
      "42[\"OnForceExit\"," + deep_object + "1" + std::string(100000, '}') + "]",
      "42[\"OnWinNo\",{\"x\":" + deep_array + std::string(100000, ']') + "}]",
      "0{\"sid\":\"a\",\"x\":" + deep_array + "}",
  };
  for (const auto& frame : cases) {
    const net::Packet p = net::parse_packet(frame);
    EXPECT_EQ(p.kind, PacketKind::Malformed);
    EXPECT_FALSE(p.reason.empty());
  }
}

// The network thread only cuts an event out of its frame; the reader's parse of the data
// must then refuse and accept exactly what the whole check does.
TEST(SocketPacket, AnEventCutUncheckedAndParsedByItsReaderReadsAsTheWholeCheck) {
  const std::string deep(300, '[');
  const std::string_view frames[] = {
      R"(42["OnWinNo",{"winNo":7}])", R"(42[ "a" , { "b" : [1, "]"] } ] )", R"(42["OnWait"])",
      R"(42["a\u00e9b",{}])", "42[\"x\",{\"k\":\"\xff\"}]", R"(42["x",{},{}])", R"(42["x",{"a":1}])",
      R"(42["x",{"a":1})", R"(42["x",{"a":]])", R"(42["x",{"a":"]"])", R"(42["x",{"a":1}]x)", R"(42["x" {}])",
      R"(42["x",])", R"(42["x",5])", R"(42["x",null])", R"(42[,{}])", R"(42["x)", "42[]", "42[ ]", "42[1]",
      R"(42["x",{"a":1}],)", R"(42[["x"],{}])",
  };
  std::vector<std::string> all(std::begin(frames), std::end(frames));
  // Balanced again, so both ways of reading must come to the same verdict on 300 nested arrays.
  all.push_back("42[\"x\",{\"a\":" + deep + std::string(300, ']') + "}]");
  for (const auto& frame : all) {
    SCOPED_TRACE(frame);
    const net::Packet whole = net::parse_packet(frame);
    // With false the payload is left as raw text in data_text for the reader to parse.
    net::Packet cut = net::parse_packet(frame, false);
    // Plays the reader's part: the text must parse and be an object, or the event turns Malformed.
    // If the cut hands over "5", for example, it parses but is no object, which matches the whole
    // check. An event without data has no text to parse and stays an Event.
    if (cut.kind == PacketKind::Event && !cut.data_text.empty()) {
      auto data = engine::parse_json_quick<nlohmann::json>(cut.data_text);
      if (data && data->is_object()) cut.data = std::move(*data);
      else cut.kind = PacketKind::Malformed;
    }
    EXPECT_EQ(cut.kind, whole.kind);
    if (whole.kind == PacketKind::Event) {
      EXPECT_EQ(cut.name, whole.name);
      EXPECT_EQ(cut.data, whole.data);
    }
  }
}

// Null data counts as no data, so it gives the one-element form and not 42["x",null].
// nlohmann::json keeps object keys sorted, which is why gameId is written before playerId although
// the call lists them the other way round.
TEST(SocketPacket, EmittedEventsTakeTheTwoWireForms) {
  EXPECT_EQ(net::encode_event("onleaveRoom"), R"(42["onleaveRoom"])");
  EXPECT_EQ(net::encode_event("RegisterPlayer", {{"playerId", "VQ1"}, {"gameId", "7"}}),
            R"(42["RegisterPlayer",{"gameId":"7","playerId":"VQ1"}])");
  EXPECT_EQ(net::encode_event("x", nlohmann::json()), R"(42["x"])");
  // Invalid UTF-8 from a caller is replaced, not thrown across the emit.
  EXPECT_NO_THROW(net::encode_event("x", {{"name", std::string("\xff\xfe")}}));
}

// The scheme picks TLS and the default port: 443 for https, 80 for http or no scheme. A default
// port is left out of the url, and a trailing slash is accepted. An empty host, an empty or
// non-numeric port and a path give no address at all.
TEST(SocketAddress, BuiltFromHostAndTokenWithTheTokenMaskedForLogs) {
  const struct {
    std::string_view host;
    bool ok;
    bool tls = false;
    std::string_view name = "";
    std::string_view port = "";
    std::string_view url = "";
  } cases[] = {
      {"api.example.com", true, false, "api.example.com", "80",
       "ws://api.example.com/socket.io/?EIO=3&transport=websocket&tkn=4821"},
      {"127.0.0.1:3000", true, false, "127.0.0.1", "3000",
       "ws://127.0.0.1:3000/socket.io/?EIO=3&transport=websocket&tkn=4821"},
      {"http://127.0.0.1:3000/", true, false, "127.0.0.1", "3000",
       "ws://127.0.0.1:3000/socket.io/?EIO=3&transport=websocket&tkn=4821"},
      {"https://api.example.com", true, true, "api.example.com", "443",
       "wss://api.example.com/socket.io/?EIO=3&transport=websocket&tkn=4821"},
      {"https://api.example.com:8443", true, true, "api.example.com", "8443", ""},
      {"", false},
      {"http://", false},
      {"host:", false},
      {"host:abc", false},
      {"host/path", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host));
    auto a = net::make_socket_address(c.host, "4821");
    // Has to be an ASSERT: after a wrong verdict the lines below could dereference an empty
    // optional.
    ASSERT_EQ(a.has_value(), c.ok);
    if (!a) continue;
    EXPECT_EQ(a->tls, c.tls);
    EXPECT_EQ(a->host, c.name);
    EXPECT_EQ(a->port, c.port);
    if (!c.url.empty()) {
      EXPECT_EQ(a->url, c.url);
    }
    // No host or port in the table contains 4821, so a match here could only be the token.
    EXPECT_EQ(a->masked().find("4821"), std::string::npos);
    EXPECT_NE(a->masked().find("tkn=***"), std::string::npos);
  }
}

}  // namespace
