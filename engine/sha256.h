// SHA-256 digests (the device id). Any thread.
#pragma once
#include <string>
#include <string_view>

namespace engine {

// 64 lower-case hexadecimal digits of the digest of the bytes.
std::string sha256_hex(std::string_view bytes);

}  // namespace engine
