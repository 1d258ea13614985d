// The account screens' constant table, their reply envelopes and the games
// enumeration. Static; read on the main thread.
#pragma once
#include <optional>
#include <string_view>

#include "Shared/BackEndData.h"
#include "Shared/BackendNames.h"
#include "Shared/GetObjectOfType.h"

namespace Dez::Ezezed::Frontend::Data {

enum class Games { DoubleChance = 1 };

struct Constant : Shared::detail::BackendNames {
  static constexpr const char* IS_INVALID_USER = "401";
  static inline bool IsSelectAll = false;  // the transfer lists' select-all mode

  static constexpr const char* USERNAME_DATA_KEY = "USERNAME";
  static constexpr const char* OnSenderNotification = "OnSenderNotification";
  static constexpr const char* OnConnect = "OnConnected";

  template <class T, class V>
  static std::optional<T> GetObjectOfType(const V& value) {
    return Shared::GetObjectOfType<T>(value);
  }
};

}  // namespace Dez::Ezezed::Frontend::Data
