#pragma once

#include <string>

#include "graphics/PlotData.h"
#include "model/DataObject.h"
#include "tests/calc/CalcFixtures.h"

namespace graphicstest {

/// An acid-base titration of carbonate water: 1e-3 M CO3 in 3e-3 M HCl, Na(+) added as the
/// titrant from 0 to 6e-3 M in points steps, pH by electroneutrality.
calctest::FixtureRun CarbonateTitration(int points, const std::string& base = "carb titr");
/// A two-way analysis: the Ca(2+) total over inner values (1e-5 upwards) for each of outer values
/// of the log K of CaCO3 (2, 3, ...).
calctest::FixtureRun TwoWayAnalysis(int inner, int outer, const std::string& base = "two way");
/// Field data of the given samples of the Ca(2+) total.
calctest::FixtureRun FieldSamples(int samples, const std::string& base = "field one");
/// A single run of a carbonate water with calcium (several species per component).
calctest::FixtureRun SingleWater(const std::string& base = "lake");

/// Runs the engine and the import in directory; false with the reason in error.
bool MakeDataObject(const calctest::FixtureRun& run, const std::string& directory,
                    DataObject& object, std::string& error);

/// A descriptor of an object without observations (what an empty run would leave), in
/// directory under name.
void WriteEmptyObject(const std::string& directory, const std::string& name);

/// Position of a component id among the object's components.
int ComponentIndex(const DataObject& object, int id);

/// The extraction request of a component of the object with its species and MultiRun names.
GraphExtractRequest ExtractRequest(const DataObject& object, int component);

/// Index of the first species entry of the component whose text holds part, -1 when none.
int EntryIndex(const DataObject& object, int component, const std::string& part);

}  // namespace graphicstest
