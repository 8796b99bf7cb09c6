// The text-screen toolkit: every public routine, for callers that want them all.
#pragma once

#include "adapter_detection.h"
#include "drawing.h"
#include "keyboard_helpers.h"
#include "save_slots.h"
#include "scrolling.h"

namespace screentools {} // namespace screentools
