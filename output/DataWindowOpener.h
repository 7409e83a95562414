#pragma once

#include <functional>
#include <string>

class UIW_WINDOW;

/// What the Output Manager's View asks to see in a data window.
struct DataViewChoice {
    std::string directory;        ///< the Output Manager's folder (absolute)
    std::string objectName;       ///< the descriptor's file name in it
    bool componentGroup = false;  ///< a component group, else the MultiRun table
    int component = 0;            ///< 0-based index of the component
    std::string componentName;
    int layout = 0;  ///< ComponentGroupLayout
    long speciesId = 0;
    std::string speciesName;
    int run = 0;           ///< 0-based
    int unit = 0;          ///< 0-based display unit
    std::string unitText;  ///< the display unit's list entry ("1. Conc (M)")
};

/// Adds a new output window to the main frame (the Output Manager's shell), or null for the
/// manager's own parent.
using AddOutputWindow = std::function<void(UIW_WINDOW* window)>;

/// Opens a data window on a scratch copy of the object's MultiRun table or on a component group
/// extracted from one of its tables, in the first free of the first five data slots, restoring
/// a maximised manager first. Returns the message to show instead (no window, no scratch table
/// left) when no slot is free, the copy or the extraction fails, or nothing matches.
std::string OpenDataView(const DataViewChoice& choice, UIW_WINDOW* manager,
                         const AddOutputWindow& add);

/// Opens the data window "Column Extract" on the table a column extraction wrote into the first
/// free data slot; the message to show instead (the table is then removed) when none is free.
std::string OpenColumnExtractView(const std::string& objectPath, UIW_WINDOW* manager,
                                  const AddOutputWindow& add);
