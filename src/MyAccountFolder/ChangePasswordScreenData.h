// An empty marker on the change-password screen's object. Main thread only.
#pragma once

#include "engine/component.h"

namespace Accountscript {

class ChangePasswordScreenData : public engine::Component {};

}  // namespace Accountscript
