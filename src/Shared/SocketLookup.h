// Finds the app's one socket client on the persistent connection object, for the room
// links and the request wrapper. Main thread only.
#pragma once

namespace net {
class SocketClient;
}

namespace Shared {

// The client of the persistent connection object, or null when there is none.
net::SocketClient* FindSocketClient();

}  // namespace Shared
