// Where the room links and request wrappers find the app's one socket client: the
// persistent connection object's component provides it when it wakes and withdraws it
// when it goes. Main thread only.
#pragma once

namespace net {
class SocketClient;
}

namespace Shared {

// The client of the persistent connection object, or null when there is none.
net::SocketClient* FindSocketClient();

// Called by the component that owns the client.
void ProvideSocketClient(net::SocketClient* client);
void WithdrawSocketClient(net::SocketClient* client);

// True once a provided client was withdrawn (it is about to be destroyed): holders drop
// their pointer instead of touching it. A client that was never provided (one a test or a
// scene set directly) is never gone. A world reset forgets all of it.
bool SocketClientGone(const net::SocketClient* client);

}  // namespace Shared
