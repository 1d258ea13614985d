#include "Shared/SocketLookup.h"

namespace Shared {

net::SocketClient* FindSocketClient() { return nullptr; }

}  // namespace Shared
