// The text-screen toolkit: every public routine, for callers that want them all, and the C++
// face over them (value types, windows and saved screens as objects, keys by name, text and
// numbers) with its widgets (a selection list, an input line, a message box).
#pragma once

#include "adapter_detection.h"
#include "drawing.h"
#include "keyboard_helpers.h"
#include "save_slots.h"
#include "scrolling.h"

#include "box_style.h"
#include "colours.h"
#include "key.h"
#include "number_text.h"
#include "print.h"
#include "rect.h"
#include "rect_routines.h"
#include "saved_screen.h"
#include "window.h"

#include "input_line.h"
#include "message_box.h"
#include "selection_list.h"
#include "widget_colours.h"

namespace screentools {} // namespace screentools
