// The reply of "/user/Winamount" (the last round's win), read with the general JSON reader:
// missing fields keep 0, empty, or no data; the win through the one points reader (left out
// or refused: empty). Plain record; any thread.
#pragma once
#include <optional>
#include <string>

#include "Shared/Points.h"
#include "engine/json_record.h"

struct winneramount {
  struct data {
    Shared::ServerPoints Winamount;
    ENGINE_RECORD(data, Winamount)
  };
  int status = 0;  // 200: the amount is valid
  std::string message;
  // The member shares its type's name, as the reply does; the type is spelled `struct data`.
  std::optional<struct data> data;
  ENGINE_RECORD(winneramount, status, message, data)
};
