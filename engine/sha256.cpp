/*
 * Hashes the bytes in one OpenSSL call and returns hex text, or logs and returns an empty string
 * on failure.
 */
#include "engine/sha256.h"

#include <openssl/evp.h>

#include "engine/log.h"

namespace engine {

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    log_error("sha256: digest failed; empty result");
    return {};
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high four bits go first, so 0x3a becomes "3" then "a".
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 0x0f]);
  }
  return out;
}

}  // namespace engine
