#include "model/ProblemFile.h"

#include "model/MultiRunSettings.h"
#include "platform/FileSystem.h"

int IsFieldDataFilePresent() {
    if (gMultiRunSettings.kind != kFieldData) return 1;
    return platform::FileExists(gMultiRunSettings.fieldDataFile) ? 1 : 0;
}
