/*
 * Trims the host setting and settles its scheme, after which ApiBaseAddress::str appends "/api".
 * Dropping trailing slashes first keeps that join from doubling the slash.
 */
#include "LobbyScripts/Constants.h"

#include <algorithm>
#include <cctype>

#include "Shared/AppSettings.h"

namespace LobbyScripts {
namespace {

// The size test comes first so that std::equal cannot read past a short text.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

std::string ApiOrigin(std::string_view host) {
  while (!host.empty() && std::isspace(static_cast<unsigned char>(host.back()))) host.remove_suffix(1);
  while (!host.empty() && std::isspace(static_cast<unsigned char>(host.front()))) host.remove_prefix(1);
  while (!host.empty() && host.back() == '/') host.remove_suffix(1);
  std::string out;
  if (starts_with_nocase(host, "https://")) {
    out = "https://" + std::string(host.substr(8));
  } else if (starts_with_nocase(host, "http://")) {
    out = "http://" + std::string(host.substr(7));
  } else {
    out = "http://" + std::string(host);
  }
  return out;
}

std::string ApiBaseAddress::str() const { return ApiOrigin(Shared::AppSettings::Get().host) + "/api"; }

}  // namespace LobbyScripts
