/*
 * Gives printable objects a default page that draws nothing.
 */
#include "widgets/Printable.h"

void Printable::PrintPage(platform::DeviceContext* /*printerContext*/) {}
