/*
 * Keeps one current-device record and routes every device operation through vgl_device_call, which
 * looks up the entry point from the current number: 1 to 3 are the built-in drivers and 4 to 15
 * come from the installable table. vgl_open_device stores the number first, so the dispatcher can
 * reach the driver. It then sends the open, with the status returned in data[0], and queries the
 * eight-double descriptor. From the descriptor it caches the colour range, the capabilities and
 * the clip limits, and it resets the line and text state. A failure at any step clears the record.
 * A separate single-slot latch carries locator positions from the GUI to the drivers.
 */
#include "vgl/Device.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/MessageBox.h"
#include "vgl/Lines.h"
#include "vgl/Text.h"

namespace {

// Numbers 4 up to this bound can be installed; the table has one extra slot so a number indexes it
// directly, and slots 0 to 3 stay null.
constexpr int kMaxDriverNumber = 15;
constexpr const char* kErrorCaption = "VGL ERROR";
constexpr const char* kNoDeviceText =
    "Attempt at graphics operation while no device was selected!\n"
    "This error generally occurs for the following reasons:\n"
    "\n"
    "1.  You linked to the original VGLW library with another\n"
    "    program that was not compiled in the SMALL MEMORY MODEL.\n"
    "\n"
    "2.  You recompiled the library and linked in another program\n"
    "    compiled with a DIFFERENT MEMORY MODEL\n"
    "\n"
    "3.  You are using examples for a new library that has more\n"
    "    drivers with an old version library with fewer drivers\n"
    "\n"
    "Note: This error has probably occurred early in your program.\n";

constexpr const char* kDriverNames[] = {
    "Windows Driver 1       ",
    "Windows Driver 2       ",
    "Windows Driver 3       ",
};

/// The current device record.
struct CurrentDevice {
    // 0 means no device is current; DriverOf then gives null, and the dispatcher falls back.
    int number = 0;
    vgl_device_desc desc;
    int highestColour = 0;
    int capabilities = 0;
    // Set at open to the page size plus just under half a device unit; cm.
    double clipLimitX = 0;
    double clipLimitY = 0;
};
CurrentDevice gDevice;

std::array<vgl_driver, kMaxDriverNumber + 1> gExtraDrivers{};

// 0, negative numbers and numbers above kMaxDriverNumber all give null, as do uninstalled numbers
// above 3.
vgl_driver DriverOf(int n) {
    switch (n) {
        case 1:
            return vgl_driver1;
        case 2:
            return vgl_driver2;
        case 3:
            return vgl_driver3;
        default:
            return n > 3 && n <= kMaxDriverNumber ? gExtraDrivers[n] : nullptr;
    }
}

// One pending position at most; a new post overwrites an unread one.
struct Locator {
    int button = 0;
    int x = 0;
    int y = 0;
    int pending = 0;
};
Locator gLocator;

}  // namespace

void vgl_device_call(int op, double* data, void* params) {
    vgl_driver driver = DriverOf(gDevice.number);
    if (driver != nullptr) {
        driver(op, data, params);
        return;
    }
    // A query without a driver yields eight zeros, so identity reads 0 and vgl_open_device reports
    // status 2 instead of caching garbage.
    if (op == VGL_OP_QUERY) {
        if (data != nullptr) std::fill(data, data + 8, 0.0);
        return;
    }
    platform::ReportMessage(kNoDeviceText, kErrorCaption);
}

void vgl_open_device(int n, vgl_device_params* params, int* status) {
    int result = 0;
    if (gDevice.number != 0) {
        // A second open is refused and leaves the open device untouched.
        result = 4;
    } else if (n < 1) {
        result = 1;
    } else {
        // Must precede the open call, because vgl_device_call resolves the driver from this
        // number.
        gDevice.number = n;
        double data[8] = {0};
        vgl_device_call(VGL_OP_OPEN, data, params);
        result = static_cast<int>(data[0]);
        if (result == 0) {
            vgl_device_desc desc;
            vgl_device_call(VGL_OP_QUERY, &desc.identity, nullptr);
            // Trace for an uninstalled number 9: the open only shows the warning and leaves
            // data[0] at 0, then the query gives zeros, so result 2.
            if (desc.identity == 0) {
                result = 2;
                // A driver that took the context over gives it back.
                if (DriverOf(n) != nullptr) vgl_device_call(VGL_OP_CLOSE, nullptr, nullptr);
            } else {
                gDevice.desc = desc;
                gDevice.highestColour = static_cast<int>(desc.highestColour);
                gDevice.capabilities = static_cast<int>(desc.capabilities);
                // With 28 units per cm the limit is the page plus 0.499 / 28, about 0.018 cm, so a
                // point rounding onto the last unit still passes.
                gDevice.clipLimitX =
                    desc.pageWidth + (desc.xUnitsPerCm > 0 ? 0.499 / desc.xUnitsPerCm : 0);
                gDevice.clipLimitY =
                    desc.pageHeight + (desc.yUnitsPerCm > 0 ? 0.499 / desc.yUnitsPerCm : 0);
                vgl_reset_lines();
                vgl_reset_text();
            }
        }
        // Clearing on any failure leaves no device current, so a later open can try again.
        if (result != 0) gDevice = CurrentDevice{};
    }
    if (status != nullptr) *status = result;
}

void vgl_begin_drawing() {
    vgl_device_call(VGL_OP_BEGIN, nullptr, nullptr);
}
void vgl_end_drawing() {
    vgl_device_call(VGL_OP_END, nullptr, nullptr);
}

void vgl_close_device() {
    // Skipping the call here keeps the no-device warning from appearing.
    if (gDevice.number == 0) return;
    vgl_device_call(VGL_OP_CLOSE, nullptr, nullptr);
    gDevice = CurrentDevice{};
}

int vgl_current_device() {
    return gDevice.number;
}

void vgl_set_colour(int c, int* status) {
    // A negative index would select outside every palette.
    if (c < 0 || c > gDevice.highestColour ||
        (c == 0 && (gDevice.capabilities & VGL_CAP_COLOUR_ZERO) == 0)) {
        if (status != nullptr) *status = -1;
        return;
    }
    if (status != nullptr) *status = 0;
    // A one-colour device without a selectable background has nothing to switch, so status is 0
    // but the driver is not called.
    if (gDevice.highestColour == 1 && (gDevice.capabilities & VGL_CAP_COLOUR_ZERO) == 0) return;
    double data[1] = {static_cast<double>(c)};
    vgl_device_call(VGL_OP_COLOUR, data, nullptr);
}

void vgl_set_line_width(double w, int* status) {
    if ((gDevice.capabilities & VGL_CAP_LINE_WIDTH) == 0) {
        if (status != nullptr) *status = -1;
        return;
    }
    double data[1] = {w};
    vgl_device_call(VGL_OP_LINE_WIDTH, data, nullptr);
}

double vgl_page_width() {
    return gDevice.desc.pageWidth;
}
double vgl_page_height() {
    return gDevice.desc.pageHeight;
}
double vgl_x_units_per_cm() {
    return gDevice.desc.xUnitsPerCm;
}
double vgl_y_units_per_cm() {
    return gDevice.desc.yUnitsPerCm;
}
int vgl_highest_colour() {
    return gDevice.highestColour;
}
int vgl_capabilities() {
    return gDevice.capabilities;
}

// Both pointers must be valid; the values are 0 while no device is open.
void vgl_clip_limits(double* x, double* y) {
    *x = gDevice.clipLimitX;
    *y = gDevice.clipLimitY;
}

void vgl_driver_name(int n, char* buf) {
    if (buf == nullptr) return;
    if (n >= 1 && n <= 3) {
        // Each name is padded to exactly 23 characters, so copying 24 bytes includes its
        // terminating NUL.
        std::memcpy(buf, kDriverNames[n - 1], VGL_DRIVER_NAME_LENGTH + 1);
    } else {
        buf[0] = '\0';
    }
}

vgl_driver vgl_install_driver(int n, vgl_driver driver) {
    // Numbers 1 to 3 cannot be replaced. A null return also stands for "no driver was installed
    // before".
    if (n <= 3 || n > kMaxDriverNumber) return nullptr;
    vgl_driver old = gExtraDrivers[n];
    gExtraDrivers[n] = driver;
    return old;
}

int vgl_round(double x) {
    // The range checks come before the cast, because casting an out-of-range double to int is
    // undefined; for example 2.5 gives 3 and -2.5 gives -3.
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x >= 0 ? x + 0.5 : x - 0.5);
}

int vgl_post_locator(int button, int x, int y) {
    const int wasFree = gLocator.pending ? 0 : 1;
    gLocator = Locator{button, x, y, 1};
    return wasFree;
}

int vgl_take_locator(int* button, int* x, int* y) {
    // Outputs receive the last posted values, or zeros, even when nothing is pending.
    const int pending = gLocator.pending;
    if (button != nullptr) *button = gLocator.button;
    if (x != nullptr) *x = gLocator.x;
    if (y != nullptr) *y = gLocator.y;
    gLocator.pending = 0;
    return pending;
}

int vgl_locator_pending() {
    return gLocator.pending;
}
