// The short toast every screen uses for its messages, shown by the platform. Static use, or
// attached to a scene object as the screens' copy; main thread.
#pragma once
#include <string_view>

#include "engine/component.h"

class AndroidToastMsg : public engine::Component {
 public:
  static void ShowAndroidToastMessage(std::string_view message);
  static void ShowAndroidDefaltMessage();  // "something went wrong"
};
