#pragma once

#include "base/Folder.h"

namespace tablekit {

/// An open file descriptor that closes itself; the one file wrapper of the table kit.
using FileDescriptor = base::FileHandle;

}  // namespace tablekit
