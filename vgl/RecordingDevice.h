#pragma once

#include <vector>

#include "vgl/Device.h"

namespace vgl {

/// A line the device drew, in device cm, with the colour index and width (cm) in force.
struct RecordedSegment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int colour = 1;
    double width = 0;
};

/// A filled polygon the device drew, in device cm.
struct RecordedPolygon {
    std::vector<double> x, y;
    int colour = 1;
};

/// A device that draws nothing and records every operation in device cm (the page coordinates
/// while the page transform is the identity), for tests and for measuring what a drawing sends.
/// It is installed as device kNumber for its lifetime; one exists at a time.
class RecordingDevice {
  public:
    static constexpr int kNumber = 9;
    static constexpr double kIdentity = 909;

    /// A device of the given page (cm) and resolution reporting highestColour and capabilities.
    explicit RecordingDevice(double pageWidth = 25, double pageHeight = 17, double unitsPerCm = 40,
                             int highestColour = 7,
                             int capabilities = VGL_CAP_COLOUR_ZERO | VGL_CAP_LINE_WIDTH);
    /// Closes the device when it is still open and uninstalls it.
    ~RecordingDevice();
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    /// Opens it as the current device; returns the open status.
    int Open();
    /// Forgets what was recorded.
    void Clear();

    /// Lines drawn, in order.
    const std::vector<RecordedSegment>& Segments() const { return segments_; }
    /// Polygons drawn, in order.
    const std::vector<RecordedPolygon>& Polygons() const { return polygons_; }
    /// Device moves received.
    int Moves() const { return moves_; }
    /// Colour selections received, in order.
    const std::vector<int>& Colours() const { return colours_; }
    /// Line widths received (cm), in order.
    const std::vector<double>& Widths() const { return widths_; }
    /// Begin and end operations received.
    int Begins() const { return begins_; }
    int Ends() const { return ends_; }
    /// Segments drawn in colour c.
    int SegmentsInColour(int c) const;

  private:
    static void Driver(int op, double* data, void* params);
    void Call(int op, double* data, void* params);

    vgl_device_desc desc_;
    double penX_ = 0, penY_ = 0;
    int colour_ = 1;
    double width_ = 0;
    int moves_ = 0;
    int begins_ = 0;
    int ends_ = 0;
    std::vector<RecordedSegment> segments_;
    std::vector<RecordedPolygon> polygons_;
    std::vector<int> colours_;
    std::vector<double> widths_;
};

}  // namespace vgl
