// The reply of "/user/DeletePreviousWinamount"; 200 means the pending win was cleared.
// Plain record; any thread.
#pragma once
#include <string>

#include "engine/json_record.h"

struct winclear {
  int status = 0;
  std::string message;
  ENGINE_RECORD(winclear, status, message)
};
