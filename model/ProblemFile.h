#pragma once

#include "model/ProblemFileReader.h"
#include "model/ProblemFileWriter.h"

/// 1 unless the run is field data and no file of the field-data path exists (then 0).
int IsFieldDataFilePresent();
