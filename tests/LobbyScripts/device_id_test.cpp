/*
 * Checks that a device's id is a digest of its model and name, so equal inputs give equal ids and
 * no random part is involved. Fixed pairs go to FromDevice directly, then a fake platform supplies
 * the same values.
 */
#include "LobbyScripts/GenerateDeviceIdClass.h"

#include <gtest/gtest.h>

#include "engine/platform.h"

namespace {

TEST(DeviceId, IsTheHexDigestOfModelUnderscoreName) {
  const struct {
    const char* model;
    const char* name;
    const char* id;
  } cases[] = {
      {"TestModel", "TestDevice", "76e41c4302e266a241fb0a8b094e87ac09c1760e515b1461c7674d781b277e55"},
      {"Pixel 7", "My phone", "f55e332e5a6b07ed60134fa343d0e771e9984dd69f8f6062c2888e15ac67b246"},
  };
  for (const auto& c : cases) EXPECT_EQ(GenerateDeviceIdClass::FromDevice(c.model, c.name), c.id) << c.model;
}

TEST(DeviceId, ComesFromThePlatformAndIsStable) {
  // The test keeps a reference to the installed fake, so changing a field later changes what the
  // next call reads.
  auto& fake = engine::install_fake_platform();
  fake.model = "Pixel 7";
  fake.name = "My phone";
  const std::string id = GenerateDeviceIdClass::GenerateUniqueIdentifier1();
  EXPECT_EQ(id, GenerateDeviceIdClass::FromDevice("Pixel 7", "My phone"));
  EXPECT_EQ(id, GenerateDeviceIdClass::GenerateUniqueIdentifier1());
  // Two lower-case hex digits stand for each byte, so 64 characters hold a 32-byte digest.
  ASSERT_EQ(id.size(), 64u);
  for (char c : id) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << id;

  // The separator keeps "ab" + "c" apart from "a" + "bc".
  EXPECT_NE(GenerateDeviceIdClass::FromDevice("ab", "c"), GenerateDeviceIdClass::FromDevice("a", "bc"));
  fake.name = "Other phone";
  EXPECT_NE(GenerateDeviceIdClass::GenerateUniqueIdentifier1(), id);
}

}  // namespace
