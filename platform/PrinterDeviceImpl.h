#pragma once

#include <QPrinter>
#include <memory>
#include <string>

#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"

namespace platform {

class PrinterDevice::Impl {
  public:
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<DeviceContext> context;
    AbortProcedure abortProcedure = nullptr;
    std::string pdfPath;
    bool started = false;
    bool ended = false;
    bool aborted = false;
    bool pageOpen = false;
    int pagesPrinted = 0;
};

}  // namespace platform
