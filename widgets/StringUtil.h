#pragma once

// The routine lives with the problem records, which need it without the GUI.
#include "model/StringUtil.h"
