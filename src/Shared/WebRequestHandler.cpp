/*
 * Posts JSON with a callback or as an awaitable, and sends the offline notice at quit. The
 * awaitable Post wraps the callback one, which starts PostRequest as a coroutine. That routine
 * awaits the shared client, then either starts itself again or reports the outcome. awaited_ holds
 * the replies still pending so that OnDestroy can end their waits.
 */
#include "Shared/WebRequestHandler.h"

#include <algorithm>
#include <exception>

#include "LobbyScripts/Constants.h"
#include "Shared/AppSettings.h"
#include "Shared/WebRequest.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "net/http_client.h"

namespace Dez::Ezezed::WebUtils {

WebRequestHandler::WebRequestHandler()
    : setplayeroffline(LobbyScripts::Constants::MAINURL + "/user/SetplayerOffline"),
      setplayeronline(LobbyScripts::Constants::MAINURL + "/user/SetplayerOnline") {}

void WebRequestHandler::Awake() { instance = this; }

void WebRequestHandler::OnDestroy() {
  // Replies already done have delivered their result and are passed over; the others end with
  // false, so no routine is left waiting on this handler.
  for (auto& a : awaited_)
    if (!a.done()) a.complete({"request cancelled: its handler is gone", false});
  awaited_.clear();
}

void WebRequestHandler::Post(std::string URL, std::string json, Callback callback) {
  engine::log_info("URL " + URL);
  if (!engine::platform().internet_reachable()) {
    engine::log_info(kOffline);
    engine::platform().toast(kOffline);
    return;
  }
  engine::log_info(URL + " json request: " + json);
  StartCoroutine(PostRequest(std::move(URL), std::move(json), std::move(callback), resends));
}

engine::Async<WebRequestHandler::PostReply> WebRequestHandler::Post(std::string URL, std::string json) {
  // Finished replies are dropped at each awaited post, so the list does not grow with every
  // request made.
  std::erase_if(awaited_, [](const auto& a) { return a.done(); });
  engine::Async<PostReply> reply;
  // The same reachability test as in the callback Post, which returns without calling back when
  // off line.
  const bool online = engine::platform().internet_reachable();
  const bool can_run = gameObject() != nullptr && gameObject()->activeInHierarchy();
  Post(std::move(URL), std::move(json), [reply](const std::string& text, bool ok) mutable {
    // OnDestroy may have completed this reply already; a late answer is then ignored.
    if (!reply.done()) reply.complete({text, ok});
  });
  // No callback will come; an awaiting routine still needs its end.
  if (!online) reply.complete({kOffline, false});
  else if (!can_run) reply.complete({"request not sent: its handler is inactive", false});
  else awaited_.push_back(reply);
  return reply;
}

engine::Routine WebRequestHandler::PostRequest(std::string URL, std::string json, Callback callback,
                                               int resendsLeft) {
  engine::log_info("url>>>>>  " + URL);
  engine::log_info("PostRequest " + json);
  // Passes copies, since the URL and the body are needed again if the request has to be re-sent.
  const auto sent = Shared::WebRequest::PostJson(URL, json);
  const net::HttpResult& result = co_await sent;

  // With resends at 2, a server that is never reached is tried with 2, 1 and 0 re-sends left; the
  // third failure goes on to the error branch. Other errors are not re-sent, because the server
  // may already have acted on the request.
  if (result.error == net::HttpError::NeverReached && resendsLeft > 0) {
    engine::log_info(">>>>>PostRequest>>>");
    // The new routine takes over the callback and this one ends without calling it, so the caller
    // hears of one outcome only.
    StartCoroutine(PostRequest(URL, json, callback, resendsLeft - 1));
    co_return;
  }
  if (!result.ok()) {
    engine::log_error(">>>>>>>>" + result.error_text);
    if (callback) engine::guarded("Post callback", [&] { callback(result.error_text, false); });
    co_return;
  }
  engine::log_info("PostRequest reply " + std::to_string(result.status) + " " + result.body);
  if (callback) engine::guarded("Post callback", [&] { callback(result.body, true); });
}

void WebRequestHandler::OnApplicationQuit() {
  // One notice per quit: from the handler callers post through, or from a survivor
  // when that one is gone.
  if (instance && instance.get() != this) return;
  // A survivor that takes the slot makes the quit call of any further handler return at the test
  // above.
  instance = this;
  const std::string email = "VQ" + engine::Preferences::instance().get_string("email");
  // The program ends right after this frame, so the notice is sent here and now,
  // bounded so a dead server cannot hold the quit.
  const net::HttpResult r = Shared::WebRequest::PostFormAtQuit(setplayeroffline, {{"email", email}});
  if (r.ok()) {
    for (int i = 0; i < 10; ++i) engine::log_info("Offline//");
  } else {
    engine::log_error(r.error_text);
  }
}

}  // namespace Dez::Ezezed::WebUtils
