// The received list's wire records ("OnNotification" and its transfers) and the records
// declared for the server's older accept and reject calls. Plain records, any thread.
#pragma once
#include <string>
#include <vector>

#include "engine/json_record.h"

namespace Receivable {

struct Notification {
  std::string status;  // shown in the row
  std::string id;
  std::string FromAccountName;
  std::string ToAccountName;
  engine::json point;  // a whole number, read tolerantly
  std::string createdat;
  ENGINE_RECORD(Notification, status, id, FromAccountName, ToAccountName, point, createdat)
};

struct ReceivableData {
  std::vector<Notification> notification;
  engine::json notification_count;  // read tolerantly, held within the list
  ENGINE_RECORD(ReceivableData, notification, notification_count)
};

// Declared; nothing sends them.
struct Accept {
  std::string sender;
  std::string user;
  std::string notify_id;
  std::string device;
  ENGINE_RECORD(Accept, sender, user, notify_id, device)
};
struct Reject {
  std::string sender;
  std::string reciever;
  std::string user_id;
  std::string notify_id;
  std::string device;
  ENGINE_RECORD(Reject, sender, reciever, user_id, notify_id, device)
};

}  // namespace Receivable
