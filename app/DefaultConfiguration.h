#pragma once

#include <string>
#include <vector>

/// Where a default configuration takes its given files from and puts the user's directories.
struct DefaultConfigurationPlan {
    std::string
        applicationPath;      ///< the installation's Application Path (help, pictures, database)
    std::string storageSeed;  ///< folder holding "tvx1.dat" and "comp.dat" for a new Storage Path
    std::string storagePath;  ///< the user's Storage Path
    std::string outputPath;   ///< the user's Output Path
    std::string inputPath;    ///< the user's Input Path
};

/// The default plan: the given files from $TAVRIX_APPLICATION_DIR and $TAVRIX_STORAGE_SEED_DIR
/// (else "application" and "storage-seed" beside the folder of the running program), the user's
/// directories under $XDG_DATA_HOME/tavrix (else ~/.local/share/tavrix).
DefaultConfigurationPlan MakeDefaultPlan(const std::string& programPath);

/// Writes the plan into the registry store: with `onlyMissing`, only values that are not there yet
/// and an Application Path that does not hold the application's files while the plan's does;
/// makes the user's directories it names and copies "tvx1.dat" and "comp.dat" into a Storage Path
/// that lacks them ("tvx1.dat" also when the seed's copy is newer; "comp.dat", which holds the
/// user's components, is never replaced). Returns false with a message per failure in `errors`;
/// `actions` lists what was done.
bool WriteDefaultConfiguration(const DefaultConfigurationPlan& plan, bool onlyMissing,
                               std::vector<std::string>& actions, std::vector<std::string>& errors);
