/*
 * Appends masked client frames to a send buffer and computes the key and accept strings of the
 * WebSocket upgrade, which share one base64 helper.
 */
#include "net/detail/ws_frame.h"

#include <openssl/evp.h>

namespace net::detail {

void append_ws_frame(std::string& out, WsOpcode op, std::string_view payload, std::uint32_t mask) {
  const std::size_t n = payload.size();
  out.push_back(static_cast<char>(0x80 | static_cast<std::uint8_t>(op)));
  if (n < 126) {
    out.push_back(static_cast<char>(0x80 | n));
  } else if (n <= 0xFFFF) {
    // Lengths from 126 to 65535 follow as two bytes, high byte first: 300 gives 126, 0x01, 0x2C.
    out.push_back(static_cast<char>(0x80 | 126));
    out.push_back(static_cast<char>(n >> 8));
    out.push_back(static_cast<char>(n & 0xFF));
  } else {
    out.push_back(static_cast<char>(0x80 | 127));
    for (int shift = 56; shift >= 0; shift -= 8)
      out.push_back(static_cast<char>((static_cast<std::uint64_t>(n) >> shift) & 0xFF));
  }
  const char key[4] = {static_cast<char>(mask >> 24), static_cast<char>(mask >> 16),
                       static_cast<char>(mask >> 8), static_cast<char>(mask)};
  out.append(key, 4);
  const std::size_t at = out.size();
  out.append(payload);
  // Masks the copy inside out, so the caller's payload stays unchanged.
  for (std::size_t i = 0; i < n; ++i) out[at + i] = static_cast<char>(out[at + i] ^ key[i & 3]);
}

namespace {
std::string base64(const unsigned char* data, std::size_t n) {
  // Every three bytes become four characters, padding included: the 16-byte nonce gives 24, a
  // 20-byte SHA-1 digest 28. The NUL that EVP_EncodeBlock adds falls on the string's own
  // terminator.
  std::string out(4 * ((n + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(n));
  out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return out;
}
}  // namespace

std::string ws_key(const unsigned char (&nonce)[16]) { return base64(nonce, 16); }

std::string ws_accept(std::string_view key) {
  const std::string text = std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha1(), nullptr)) return {};
  return base64(digest, len);
}

}  // namespace net::detail
