/*
 * Checks that sha256_hex matches known digests and always writes them as lower-case hex.
 */
#include "engine/sha256.h"

#include <gtest/gtest.h>

namespace {

TEST(Sha256, KnownDigests) {
  const struct {
    std::string in;
    const char* hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::sha256_hex(c.in), c.hex);
}

// A digest is 32 bytes, so 64 hex digits whatever the input.
TEST(Sha256, DeviceIdShape) {
  const auto id = engine::sha256_hex("Pixel 7_My Phone \xC3\xA9");
  EXPECT_EQ(id.size(), 64u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(id, engine::sha256_hex("Pixel 7_My Phone \xC3\xA9"));
}

}  // namespace
