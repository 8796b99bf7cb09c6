// The text-screen toolkit: every public routine, for callers that want them all.
#pragma once

#include "adapter_detection.h"
#include "keyboard_helpers.h"
#include "scrolling.h"
