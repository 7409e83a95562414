#pragma once

// The drawing library's device layer: one current device chosen by number, the operation
// dispatcher every other part of the library reaches it through, the drivers and the locator
// latch (the drivers' shared palette routines are in vgl/Palette.h). All state is process-wide and
// belongs to the GUI thread.

namespace platform {
class DeviceContext;
}

/// Device operations understood by the drivers (the data and params of vgl_device_call).
enum : int {
    VGL_OP_OPEN = 1,
    VGL_OP_BEGIN = 2,
    VGL_OP_MOVE = 3,
    VGL_OP_DRAW = 4,
    VGL_OP_END = 5,
    VGL_OP_CLOSE = 6,
    VGL_OP_QUERY = 7,
    VGL_OP_COLOUR = 8,
    VGL_OP_PALETTE_ENTRY = 10,
    VGL_OP_LOCATOR = 12,
    VGL_OP_LINE_WIDTH = 100,
    VGL_OP_POLYGON = 1024,  ///< plus the number of points, 3 to VGL_MAX_POLYGON_POINTS
};

/// Most points of one filled polygon.
constexpr int VGL_MAX_POLYGON_POINTS = 1024;
/// Capability: colour index 0, the background, may be selected for drawing.
constexpr int VGL_CAP_COLOUR_ZERO = 4;
/// Capability: the line width can be set.
constexpr int VGL_CAP_LINE_WIDTH = 2048;
/// Length of a driver name (without the terminating NUL).
constexpr int VGL_DRIVER_NAME_LENGTH = 23;

/// What a driver's query reports: eight doubles in this order.
struct vgl_device_desc {
    double identity = 0;       ///< 901 to 903; 0 means no device
    double pageWidth = 0;      ///< cm
    double pageHeight = 0;     ///< cm
    double xUnitsPerCm = 0;    ///< device units per cm across
    double yUnitsPerCm = 0;    ///< device units per cm up
    double highestColour = 0;  ///< highest palette index
    double capabilities = 0;   ///< VGL_CAP_* bits
    double reserved = 1.0;
};
static_assert(sizeof(vgl_device_desc) == 8 * sizeof(double));

/// The parameter block of vgl_open_device.
struct vgl_device_params {
    platform::DeviceContext* context = nullptr;  ///< drawn on; stays owned by the caller
    int width = 0;                               ///< pixels
    int height = 0;                              ///< pixels
    double pageWidth = 0;                        ///< cm, driver 3 only
    double pageHeight = 0;                       ///< cm, driver 3 only
};

/// A driver entry point: op, data and params as for vgl_device_call.
using vgl_driver = void (*)(int op, double* data, void* params);

/// Selects and opens device n. Status 0 success; 1 n < 1; 2 the device reports no identity;
/// 3 and 5 the driver could not take over the context; 4 a device is already open.
void vgl_open_device(int n, vgl_device_params* params, int* status);
/// Device operation 2 (drawing begins).
void vgl_begin_drawing();
/// Device operation 5 (drawing ends).
void vgl_end_drawing();
/// Closes the current device (nothing when none is open); no device is current afterwards.
void vgl_close_device();
/// Calls the current device's driver; without a device a query gives eight zeros and any other
/// operation shows the no-device warning.
void vgl_device_call(int op, double* data, void* params);
/// Number of the current device, 0 when none.
int vgl_current_device();

/// Selects palette index c for lines, fills and text; status -1 (nothing changed) when the
/// device cannot show it.
void vgl_set_colour(int c, int* status);
/// Pen width in page cm; status -1 (written only on failure) when the device cannot set it.
void vgl_set_line_width(double w, int* status);
/// Page width of the open device, cm.
double vgl_page_width();
/// Page height of the open device, cm.
double vgl_page_height();
/// Device units per cm across of the open device (0 without one).
double vgl_x_units_per_cm();
/// Device units per cm up of the open device (0 without one).
double vgl_y_units_per_cm();
/// Highest colour index of the open device.
int vgl_highest_colour();
/// Capability bits of the open device.
int vgl_capabilities();
/// The clip limits of the open device: the page plus just under half a device unit, cm.
void vgl_clip_limits(double* x, double* y);
/// Copies the 23-character name of driver n (1 to 3), or an empty string, into buf
/// (at least VGL_DRIVER_NAME_LENGTH + 1 bytes).
void vgl_driver_name(int n, char* buf);

/// Installs a further driver under a number above 3 (for instance a recording device in tests);
/// a null driver removes it. Returns the driver it replaces.
vgl_driver vgl_install_driver(int n, vgl_driver driver);

/// Rounds half away from zero; values beyond the int range are held at its ends and a value
/// that is not a number gives 0.
int vgl_round(double x);

/// Posts a locator position in device units; returns 1 when nothing was pending before.
int vgl_post_locator(int button, int x, int y);
/// Gives the last posted values, returns the pending flag and clears it.
int vgl_take_locator(int* button, int* x, int* y);
/// The locator's pending flag.
int vgl_locator_pending();

/// Driver entry points over a platform device context, reached through vgl_device_call.
void vgl_driver1(int op, double* data, void* params);
void vgl_driver2(int op, double* data, void* params);
void vgl_driver3(int op, double* data, void* params);
/// Set a driver's context and size without opening it (driver 3: also its page in cm).
void vgl_driver1_set_dc(platform::DeviceContext* context, int width, int height);
void vgl_driver2_set_dc(platform::DeviceContext* context, int width, int height);
void vgl_driver3_set_dc(platform::DeviceContext* context, int width, int height, double pageWidth,
                        double pageHeight);

/// Driver 2's page and resolution for a context w x h pixels of a device of horzres x vertres
/// pixels over horzsize x vertsize mm: page width and height in cm and units per cm.
struct vgl_driver2_measures {
    double pageWidth = 0;
    double pageHeight = 0;
    double xUnitsPerCm = 0;
    double yUnitsPerCm = 0;
};
vgl_driver2_measures vgl_driver2_metrics(int horzres, int vertres, int horzsize, int vertsize,
                                         int width, int height);
