/*
 * Records what the library sends to driver number kNumber. The constructor installs the static
 * Driver, which forwards every call to the most recently constructed recorder, and Call turns each
 * operation into counts, segments, polygons, colours and widths kept in the object. Moves and
 * draws carry x in data and y in params. A draw becomes a segment from the last pen position in
 * the current colour and width. Clear empties the records but keeps the pen, colour and width.
 */
#include "vgl/RecordingDevice.h"

#include <algorithm>

namespace vgl {

namespace {
// Only one recorder receives calls; Driver drops them while none exists.
RecordingDevice* gRecorder = nullptr;
}

RecordingDevice::RecordingDevice(double pageWidth, double pageHeight, double unitsPerCm,
                                 int highestColour, int capabilities) {
    desc_.identity = kIdentity;
    desc_.pageWidth = pageWidth;
    desc_.pageHeight = pageHeight;
    desc_.xUnitsPerCm = unitsPerCm;
    desc_.yUnitsPerCm = unitsPerCm;
    desc_.highestColour = highestColour;
    desc_.capabilities = capabilities;
    gRecorder = this;
    vgl_install_driver(kNumber, &RecordingDevice::Driver);
}

RecordingDevice::~RecordingDevice() {
    // Closes the device first if this driver is in use, so no call reaches a destroyed recorder.
    if (vgl_current_device() == kNumber) vgl_close_device();
    vgl_install_driver(kNumber, nullptr);
    if (gRecorder == this) gRecorder = nullptr;
}

int RecordingDevice::Open() {
    int status = 0;
    vgl_open_device(kNumber, nullptr, &status);
    return status;
}

void RecordingDevice::Clear() {
    segments_.clear();
    polygons_.clear();
    colours_.clear();
    widths_.clear();
    moves_ = begins_ = ends_ = 0;
}

int RecordingDevice::SegmentsInColour(int c) const {
    return static_cast<int>(std::count_if(segments_.begin(), segments_.end(),
                                          [c](const RecordedSegment& s) { return s.colour == c; }));
}

void RecordingDevice::Driver(int op, double* data, void* params) {
    if (gRecorder != nullptr) gRecorder->Call(op, data, params);
}

void RecordingDevice::Call(int op, double* data, void* params) {
    const double* ys = static_cast<const double*>(params);
    switch (op) {
        case VGL_OP_OPEN:
            // An open status of 0 is taken as success.
            data[0] = 0;
            return;
        case VGL_OP_BEGIN:
            ++begins_;
            return;
        case VGL_OP_END:
            ++ends_;
            return;
        case VGL_OP_QUERY:
            // Copies eight consecutive values starting at identity out of the descriptor.
            std::copy_n(&desc_.identity, 8, data);
            return;
        case VGL_OP_MOVE:
            ++moves_;
            penX_ = data[0];
            penY_ = ys[0];
            return;
        case VGL_OP_DRAW:
            segments_.push_back({penX_, penY_, data[0], ys[0], colour_, width_});
            penX_ = data[0];
            penY_ = ys[0];
            return;
        case VGL_OP_COLOUR:
            colour_ = static_cast<int>(data[0]);
            colours_.push_back(colour_);
            return;
        case VGL_OP_LINE_WIDTH:
            width_ = data[0];
            widths_.push_back(width_);
            return;
        default:
            break;
    }
    // Polygon operations carry the point count above VGL_OP_POLYGON; counts outside 3 to
    // VGL_MAX_POLYGON_POINTS are not recorded.
    const int n = op - VGL_OP_POLYGON;
    if (n >= 3 && n <= VGL_MAX_POLYGON_POINTS) {
        polygons_.push_back(
            {std::vector<double>(data, data + n), std::vector<double>(ys, ys + n), colour_});
    }
}

}  // namespace vgl
