// An empty scene script some scenes still carry. Scene component; main thread.
#pragma once
#include "engine/component.h"

class Transition : public engine::Component {};
