/*
 * Turns the platform's sleep timeout off once, at start.
 */
#include "Common/KeepScreenActive.h"

#include "engine/platform.h"

void KeepScreenActive::Start() { engine::platform().set_sleep_timeout(engine::SleepTimeout::NeverSleep); }
