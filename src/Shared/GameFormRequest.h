// The request routine of the two HTTP-only games: one form POST to MAINURL + path, the reply
// read as T and handed to the caller on the main thread. The caller starts the routine on
// its screen object, so a screen that goes never hears of its pending replies.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "LobbyScripts/Constants.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/WebRequest.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "net/http_client.h"

namespace Shared {

// Why a request gave no reply record; the screens tell a time-out apart in their message.
enum class FormRequestFailure { NoReply, Timeout, Refused, Unreadable };

// The toast a player sees when a game request gave nothing to act on.
inline void ShowRequestFailure(FormRequestFailure why) {
  switch (why) {
    case FormRequestFailure::Timeout: return AndroidToastMsg::ShowAndroidToastMessage("The server did not answer, please try again");
    case FormRequestFailure::NoReply: return AndroidToastMsg::ShowAndroidToastMessage("No connection to the server");
    default: return AndroidToastMsg::ShowAndroidDefaltMessage();
  }
}

struct FormRequestTrace {
  bool bet = false;  // the bet request's extra lines around the send
};

template <class T>
engine::Routine GameFormRequest(std::string path, net::FormFields fields, std::function<void(const T&)> done,
                                std::function<void(FormRequestFailure)> failed = {}, FormRequestTrace trace = {}) {
  if (trace.bet && !fields.empty()) engine::log_info("user" + fields.front().second);
  auto sent = WebRequest::PostForm(LobbyScripts::Constants::MAINURL + path, fields);
  if (trace.bet) engine::log_info("////////////////////");
  const net::HttpResult result = co_await sent;
  if (trace.bet) engine::log_info(std::string(result.ok() ? "Success" : net::to_string(result.error)));
  if (!result.ok() || result.status >= 400) {
    engine::log_error("Error" + (result.ok() ? "HTTP " + std::to_string(result.status) : result.error_text));
    if (failed) {
      failed(!result.ok() ? (result.error == net::HttpError::Timeout ? FormRequestFailure::Timeout
                                                                       : FormRequestFailure::NoReply)
                          : FormRequestFailure::Refused);
    }
    co_return;
  }
  engine::log_info("Check list :" + result.body);
  auto reply = GetObjectOfType<T>(result.body);
  if (!reply) {
    if (failed) failed(FormRequestFailure::Unreadable);
    co_return;
  }
  if (done) done(*reply);
}

}  // namespace Shared
