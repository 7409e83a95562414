#pragma once

#include <string>

struct RunConfiguration;

/// Registry key of the product under both roots.
inline constexpr const char* kProductKey = "SOFTWARE\\TAVRIX+";
/// Value names under the product key.
inline constexpr const char* kApplicationPathValue = "Application Path";
inline constexpr const char* kOutputPathValue = "Output Path";
inline constexpr const char* kInputPathValue = "Input Path";
inline constexpr const char* kStoragePathValue = "Storage Path";

/// Largest size in bytes (text plus its NUL) of a directory value read from the registry.
inline constexpr std::size_t kMaxRegistryPathBytes = 250;

/// File name of the configuration error report in the configuration folder.
inline constexpr const char* kConfigErrorFileName = "tavrix.err.txt";

/// Configuration error numbers returned by `CheckUserConfiguration`.
enum ConfigurationError {
    CONFIG_OK = 0,
    CONFIG_NO_MACHINE_KEY = 100,
    CONFIG_BAD_APPLICATION_PATH = 101,
    CONFIG_NO_USER_KEY = 200,
    CONFIG_BAD_OUTPUT_PATH = 201,
    CONFIG_BAD_INPUT_PATH = 202,
    CONFIG_BAD_STORAGE_PATH = 203,
    CONFIG_STORAGE_NOT_ENTERABLE = 300,
    CONFIG_NO_IMAGE_STORAGE = 301,
    CONFIG_NO_COMPONENT_LIST = 302,
    CONFIG_OUTPUT_NOT_ENTERABLE = 400,
    CONFIG_INPUT_NOT_ENTERABLE = 500,
    CONFIG_APPLICATION_NOT_ENTERABLE = 600,
};

/// The five directories the configuration check fills; after a successful check each ends with "/".
struct UserDirectories {
    std::string startDirectory;
    std::string applicationPath;
    std::string storagePath;
    std::string outputPath;
    std::string inputPath;
};

/// Reads the four directories from the registry store and checks that each can be entered and that
/// the Storage Path holds "tvx1.dat" and "comp.dat"; returns 0 or a configuration error number
/// (100 to 600). The current directory is the start-up one again afterwards.
int CheckUserConfiguration(UserDirectories& directories);

/// `CheckUserConfiguration` on the five directory fields of a run configuration (each cut to
/// its 499 characters); returns 0 or a configuration error number.
int CheckUserConfiguration(RunConfiguration& configuration);

/// Writes the configuration error report "tavrix.err.txt" with the error number into the
/// configuration folder (replacing an older report); writes nothing when the folder is unknown
/// or the file cannot be created.
void WriteConfigErrorFile(int errorNumber);

/// Full path of the configuration error report; empty when the configuration folder is unknown.
std::string ConfigErrorFilePath();

/// What a configuration error number means, in a few words ("the Application Path cannot be
/// entered"); "" for a number that is not one.
const char* ConfigErrorText(int errorNumber);
/// The registry value a configuration error is about ("Application Path"); null when the error is
/// about a whole key.
const char* ConfigErrorValue(int errorNumber);
/// Tells the user on standard error what is wrong, where the report is and how to mend it.
void PrintConfigError(int errorNumber);

/// True when a folder holds the application's given files: the help index and the thermodynamic
/// database.
bool HoldsApplicationFiles(const std::string& folder);

/// Stores the Output Path and the Input Path under the current user's product key, where start-up
/// reads them; false (nothing stored) when the key cannot be opened or a path would not fit the
/// 250-byte value start-up accepts.
bool SaveUserPaths(const std::string& outputPath, const std::string& inputPath);
