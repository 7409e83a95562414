#include "app/WinMain.h"

#include "app/ApplicationMain.h"
#include "app/UserConfiguration.h"
#include "kit/UI_APPLICATION.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"

int WinMain(int argc, char** argv) {
    int error = CheckUserConfiguration(gRunConfiguration);
    if (error != CONFIG_OK) {
        WriteConfigErrorFile(error);
        PrintConfigError(error);
        return 1;
    }
    gSpeciesTable.LoadIdCounter();
    int result = 0;
    {
        UI_APPLICATION application(argc, argv);
        result = ApplicationMain(&application);
    }
    return result;
}
