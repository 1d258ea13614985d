// The reply of "/user/Winamount" (the last round's win), read with the general JSON reader:
// missing fields keep 0, empty, or no data. Plain record; any thread.
#pragma once
#include <optional>
#include <string>

#include "engine/json_record.h"

struct winneramount {
  struct data {
    int Winamount = 0;
    ENGINE_RECORD(data, Winamount)
  };
  int status = 0;  // 200: the amount is valid
  std::string message;
  // The member shares its type's name, as the reply does; the type is spelled `struct data`.
  std::optional<struct data> data;
  ENGINE_RECORD(winneramount, status, message, data)
};
