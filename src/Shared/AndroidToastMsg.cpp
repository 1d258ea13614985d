/*
 * Hands messages to the platform as short toasts, the fixed failure text included.
 */
#include "Shared/AndroidToastMsg.h"

#include "engine/platform.h"

void AndroidToastMsg::ShowAndroidToastMessage(std::string_view message) {
  engine::platform().toast(message, engine::ToastDuration::Short);
}

void AndroidToastMsg::ShowAndroidDefaltMessage() { ShowAndroidToastMessage("something went wrong"); }
