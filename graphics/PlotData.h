#pragma once

#include <string>
#include <vector>

#include "model/DataObject.h"
#include "model/MultiRunSettings.h"

// The plot-data file that carries one graph from the Graphics Manager to a new graph window:
// the extraction from a data object's result tables, the three writers and the reader.

/// An xmin of this value asks for limits computed from the data.
constexpr double AUTO_AXIS_LIMIT = 9999;
/// Most observations of a titration or field-data graph.
constexpr int kMaxGraphObservations = 1000;
/// Graph kinds.
constexpr int kBarChart = 0;
constexpr int kXYPlot = 1;
/// MultiRun kinds of a data object: those of the MultiRun settings (kSingleRun is theirs).
constexpr int kTitrationRun = kTitration;
constexpr int kTwoWayRun = kTwoWayAnalysis;
constexpr int kFieldDataRun = kFieldData;
/// Highest species type a bar stands for (types 1 to 4: the species of the solution and solids).
constexpr int kMaxBarSpeciesType = 4;

/// The axis limits handed to the writers and kept by a graph window.
struct PlotLimits {
    double xmin = AUTO_AXIS_LIMIT;
    double xmax = 10;
    double ymin = 0;
    double ymax = 100;
};

/// One species of a component as the Graphics Manager lists it for the Y axis.
struct GraphSpeciesEntry {
    int speciesId = 0;
    int type = 0;
    std::string text;  ///< "%d: %s" of its type and name (the name at most 20 characters)
};

/// Everything the writers read: the data object and the Graphics Manager's choices.
struct GraphExtractRequest {
    DataObject object;
    int observations = 0;  ///< capped at kMaxGraphObservations unless two-way
    int kind = 0;          ///< the MultiRun kind; WriteTwoWayPlotData may make it 1
    int uncappedObservations = 0;
    std::vector<GraphSpeciesEntry> entries;  ///< the current component's species
    std::vector<std::string> xNames;         ///< the MultiRun table's field names
};

/// Fills the request from a data object read by its descriptor.
void MakeGraphExtractRequest(GraphExtractRequest& request, const DataObject& object,
                             const std::vector<std::string>& xNames,
                             const std::vector<GraphSpeciesEntry>& entries);

/// The Y-axis title of a unit code (1 to 4).
std::string YTitleOfUnit(int unitCode);

/// Writes the X-Y file of the ticked species (ticks[c] != 0) of a component for a titration or
/// field-data object: X from MultiRun field xIndex + 1 in ascending order. False when the kind
/// is 0 or 2, a table cannot be read (why, when given, then names it and the reason) or the file
/// cannot be written (no file is then left).
bool WriteXYPlotData(const GraphExtractRequest& request, const std::string& path, int component,
                     int unitCode, int xIndex, const std::vector<int>& ticks,
                     const PlotLimits& limits, const std::string& title,
                     std::string* why = nullptr);

/// Result of WriteTwoWayPlotData besides 0 (written).
constexpr int kTwoWayNotTwoWay = -1;  ///< not a two-way object, or one series: plot it as X-Y
constexpr int kTwoWayFailed = -2;     ///< the file could not be written

/// Writes the two-way file of species entry m: one series per value of the second MultiRun
/// variable. Answers kTwoWayNotTwoWay (after setting the request's kind to 1 and capping its
/// observations) when the object has one such value; kTwoWayFailed with why (when given) naming
/// a table that cannot be read.
int WriteTwoWayPlotData(GraphExtractRequest& request, const std::string& path, int component,
                        int unitCode, int m, const PlotLimits& limits, const std::string& title,
                        std::string* why = nullptr);

/// Writes the bar chart of observation index + 1 of a component. False when the species table
/// cannot be read (why, when given, then names it and the reason), the file cannot be written or
/// the observation has no species to show.
bool WriteBarChartData(const GraphExtractRequest& request, const std::string& path, int component,
                       int observation, const PlotLimits& limits, const std::string& title,
                       std::string* why = nullptr);

/// X values of the first observations of MultiRun field xIndex + 1 (record order); empty, with
/// why (when given) naming the table, when the MultiRun table cannot be read.
std::vector<double> ReadXValues(const GraphExtractRequest& request, int xIndex,
                                std::string* why = nullptr);
/// Two-way series: points per series and series count from the stored values of the second
/// MultiRun variable (a new series where it changes); series 1 when the object cannot be split.
void CountTwoWaySeries(const GraphExtractRequest& request, int* points, int* series);
/// The label of each series: its value of the second variable, " %-7.2lf" or " %-7.2lE".
std::vector<std::string> MakeTwoWaySeriesLabels(const GraphExtractRequest& request, int points,
                                                int series);
/// Names of the bars of an observation (the rows of types 1 to 4, key order, 25 characters).
std::vector<std::string> ReadBarNames(const GraphExtractRequest& request, int component,
                                      int observation);
/// Number of bars of an observation.
int CountBarSpecies(const GraphExtractRequest& request, int component, int observation);

/// The species of observation 1 of a component as Y-axis entries, in type order; empty when
/// its species table cannot be read, why (when given) then naming the table and the reason.
std::vector<GraphSpeciesEntry> GraphSpeciesEntries(const DataObject& object, int component,
                                                   std::string* why = nullptr);

/// One series (X-Y) or one bar (bar chart) of a graph.
struct GraphSeries {
    int points = 0;
    std::vector<double> x;      ///< X-Y: series 0 only; bar: 2 values, minus its running number
    std::vector<double> y;      ///< X-Y: one per point; bar: percent, concentration
    std::string name;           ///< at most 14 characters, trailing blanks removed
    unsigned char visible = 1;  ///< 0 hidden, 1 shown, 2 shown and Cumulative offered
    unsigned char pointsOn = 1;
    unsigned char lineType = 1;  ///< 0 none, 1 joined, 2 spline, 3 moving mean
    unsigned char legend = 1;
    unsigned char cumulative = 0;
};

/// A graph read back from the plot-data file.
struct PlotData {
    std::vector<GraphSeries> series;
    std::string graphTitle, xTitle, yTitle;
    PlotLimits limits;
};

/// Reads the plot-data file for a graph kind and deletes it; false (the file still deleted) when
/// it is missing, short or holds counts that do not fit. Short rows are read as zeros.
bool ReadPlotDataFile(const std::string& path, int graphKind, PlotData& data,
                      std::string* error = nullptr);

/// Completes automatic limits (xmin == AUTO_AXIS_LIMIT) from the data: every X and Y (hidden
/// series too, 9999 counting as 0), the Y maximum raised by a fifth of the Y range.
void ComputeAxisRanges(int graphKind, const std::vector<GraphSeries>& series, double& xmin,
                       double& xmax, double& ymin, double& ymax);
