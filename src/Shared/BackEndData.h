// The reply envelopes {status, message, data} of the backend, whose status is text, a
// flag or a number; read with the general JSON reader. Plain records, any thread.
#pragma once
#include <functional>
#include <string>

#include "engine/json_record.h"
#include "engine/log.h"

namespace Dez::Ezezed::Frontend::Data {

template <class T>
struct BackEndData {
  std::string status;
  std::string message;
  T data{};
  ENGINE_RECORD(BackEndData, status, message, data)
};

template <class T>
struct BackEndData2 {
  bool status = false;
  std::string message;
  T data{};
  ENGINE_RECORD(BackEndData2, status, message, data)
};

template <class T>
struct BackEndData3 {
  int status = 0;
  std::string message;
  T data{};
  ENGINE_RECORD(BackEndData3, status, message, data)

  // Accepts status 200. The failure action is taken for the callers' sake and not run:
  // each caller shows its own failure.
  bool ValidateData(const std::function<void()>& /*failure*/ = {}) const {
    engine::log_info("Status" + std::to_string(status));
    engine::log_info("msg" + message);
    return status == 200;
  }
};

}  // namespace Dez::Ezezed::Frontend::Data
