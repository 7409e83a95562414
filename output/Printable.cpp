#include "output/Printable.h"

void Printable::PrintPage(platform::DeviceContext* /*printerContext*/) {}
