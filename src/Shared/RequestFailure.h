// What the user is told when a request to the server fails below the reply: the texts of
// the message lines and toasts, one per kind of failure. Any thread.
#pragma once
#include <string>

#include "net/http_client.h"

namespace Shared {

inline constexpr const char* kNoConnection = "No connection to the server";
inline constexpr const char* kNoAnswer = "The server did not answer in time";
inline constexpr const char* kUnreadableReply = "The server sent a reply that could not be read";

// kNoConnection or kNoAnswer for a request that got no reply; kUnreadableReply for an
// HTTP error status (its body is not one of ours).
inline std::string RequestFailureText(const net::HttpResult& r) {
  if (r.ok()) return kUnreadableReply;
  return r.error == net::HttpError::Timeout ? kNoAnswer : kNoConnection;
}

}  // namespace Shared
