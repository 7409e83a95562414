#pragma once

#include <string>

/// The user's option bytes (saved in "prefer.cfg") and the AutoPilot progress (not saved).
struct Preferences {
    /// File name of the preferences in the Storage Path.
    static constexpr const char* kFileName = "prefer.cfg";

    unsigned char autoPilotAtStartup = 1;      ///< "Use AutoPilot at Startup"
    unsigned char goToComponents = 1;          ///< "Go to Select Components"
    unsigned char searchDefaultDatabase = 1;   ///< "Search Default Thermodynamic Database"
    unsigned char searchPersonalDatabase = 1;  ///< "Search Personal Thermodynamic Database"
    unsigned char viewTableau = 1;             ///< "View Data in Tableau"
    int startTableauType = 2;                  ///< "Start with Tableau Type:" 2, 3, 5 or 6
    unsigned char goToRunTime = 1;             ///< "Go to RunTime Manager"
    unsigned char viewOutput = 1;              ///< "View Output"
    unsigned char autoPilotAfterOpen = 1;      ///< "Use AutoPilot after opening new problem"
    unsigned char componentsDone = 0;          ///< AutoPilot progress: components step
    unsigned char tableauDone = 0;             ///< AutoPilot progress: tableau step
    unsigned char runTimeDone = 0;             ///< AutoPilot progress: run-time step
    unsigned char outputDone = 0;              ///< AutoPilot progress: output step
};

/// Sets the defaults, then ReadPreferences.
void InitPreferences(Preferences& preferences);
/// Reads "prefer.cfg" of the Storage Path over the fields; false when it is missing (the
/// fields stay). A short file leaves the fields not read; a non-zero option byte counts as 1;
/// a start tableau type other than 2, 3, 5 or 6 is ignored.
bool ReadPreferences(Preferences& preferences);
/// Rewrites "prefer.cfg" of the Storage Path with the nine saved fields; false (file
/// unchanged, the reason in failure when given) when it cannot be written or the start tableau
/// type is not 2, 3, 5 or 6.
bool WritePreferences(const Preferences& preferences, std::string* failure = nullptr);

/// The process-wide preferences.
extern Preferences gPreferences;
