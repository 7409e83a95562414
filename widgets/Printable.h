#pragma once

namespace platform {
class DeviceContext;
}

/// An object that can print itself on one printer page; a window that can be printed derives
/// from it besides its window class.
class Printable {
  public:
    virtual ~Printable() = default;
    /// Draws the object on the printer page's device context; does nothing by default.
    virtual void PrintPage(platform::DeviceContext* printerContext);
};
