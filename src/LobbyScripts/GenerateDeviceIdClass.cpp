/*
 * Joins the device model and name with an underscore and hashes the text, so the same two values
 * give the same id on every call.
 */
#include "LobbyScripts/GenerateDeviceIdClass.h"

#include "engine/platform.h"
#include "engine/sha256.h"

std::string GenerateDeviceIdClass::FromDevice(std::string_view model, std::string_view name) {
  std::string text;
  text.reserve(model.size() + 1 + name.size());
  text.append(model).append("_").append(name);
  return engine::sha256_hex(text);
}

std::string GenerateDeviceIdClass::GenerateUniqueIdentifier1() {
  return FromDevice(engine::platform().device_model(), engine::platform().device_name());
}
