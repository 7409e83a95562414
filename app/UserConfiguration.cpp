#include "app/UserConfiguration.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "app/HelpSystem.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesDatabase.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace {

constexpr const char* kImageStorageFile = "tvx1.dat";
constexpr const char* kComponentListFile = "comp.dat";

/// Reads a directory value the way the platform's 250-byte buffer allows: a value whose size
/// (with its NUL) passes the limit is rejected, never cut.
std::optional<std::string> ReadPathValue(const platform::RegistryKey& key, const char* name) {
    std::optional<std::size_t> size = key.QueryValueSize(name);
    if (!size || *size > kMaxRegistryPathBytes) return std::nullopt;
    return key.QueryValue(name);
}

int CheckDirectories(UserDirectories& d) {
    std::optional<platform::RegistryKey> machine =
        platform::RegistryKey::Open(platform::RegistryRoot::LocalMachine, kProductKey);
    if (!machine) return CONFIG_NO_MACHINE_KEY;
    std::optional<std::string> application = ReadPathValue(*machine, kApplicationPathValue);
    if (!application) return CONFIG_BAD_APPLICATION_PATH;
    d.applicationPath = *application;

    std::optional<platform::RegistryKey> user =
        platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser, kProductKey);
    if (!user) return CONFIG_NO_USER_KEY;
    std::optional<std::string> output = ReadPathValue(*user, kOutputPathValue);
    if (!output) return CONFIG_BAD_OUTPUT_PATH;
    d.outputPath = *output;
    std::optional<std::string> input = ReadPathValue(*user, kInputPathValue);
    if (!input) return CONFIG_BAD_INPUT_PATH;
    d.inputPath = *input;
    std::optional<std::string> storage = ReadPathValue(*user, kStoragePathValue);
    if (!storage) return CONFIG_BAD_STORAGE_PATH;
    d.storagePath = *storage;

    if (!platform::ChangeDirectory(d.storagePath)) return CONFIG_STORAGE_NOT_ENTERABLE;
    if (!platform::FileExists(kImageStorageFile)) return CONFIG_NO_IMAGE_STORAGE;
    if (!platform::FileExists(kComponentListFile)) return CONFIG_NO_COMPONENT_LIST;
    if (!platform::ChangeDirectory(d.outputPath)) return CONFIG_OUTPUT_NOT_ENTERABLE;
    if (!platform::ChangeDirectory(d.inputPath)) return CONFIG_INPUT_NOT_ENTERABLE;
    if (!platform::ChangeDirectory(d.applicationPath)) return CONFIG_APPLICATION_NOT_ENTERABLE;
    return CONFIG_OK;
}

}  // namespace

int CheckUserConfiguration(UserDirectories& directories) {
    directories = UserDirectories{};
    directories.startDirectory = platform::CurrentDirectory() + platform::kPathSeparator;
    int result = CheckDirectories(directories);
    platform::ChangeDirectory(directories.startDirectory);
    if (result != CONFIG_OK) return result;
    directories.applicationPath = platform::WithTrailingSeparator(directories.applicationPath);
    directories.inputPath = platform::WithTrailingSeparator(directories.inputPath);
    directories.outputPath = platform::WithTrailingSeparator(directories.outputPath);
    directories.storagePath = platform::WithTrailingSeparator(directories.storagePath);
    return CONFIG_OK;
}

int CheckUserConfiguration(RunConfiguration& configuration) {
    UserDirectories directories;
    int result = CheckUserConfiguration(directories);
    auto copy = [](char(&field)[500], const std::string& text) {
        std::size_t n = std::min(text.size(), sizeof field - 1);
        std::memcpy(field, text.data(), n);
        field[n] = '\0';
    };
    copy(configuration.startDirectory, directories.startDirectory);
    copy(configuration.applicationPath, directories.applicationPath);
    copy(configuration.storagePath, directories.storagePath);
    copy(configuration.outputPath, directories.outputPath);
    copy(configuration.inputPath, directories.inputPath);
    return result;
}

std::string ConfigErrorFilePath() {
    std::string folder = platform::ConfigurationFolder();
    if (folder.empty()) return {};
    return platform::WithTrailingSeparator(folder) + kConfigErrorFileName;
}

void WriteConfigErrorFile(int errorNumber) {
    std::string path = ConfigErrorFilePath();
    if (path.empty()) return;
    platform::MakeDirectories(platform::ConfigurationFolder());
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return;
    std::fputs("TAVRIX+ ver 4.6 User Configuration Error\n", file);
    std::fprintf(file, "Error number %d\n\n", errorNumber);
    std::fputs("For single user installations, re-install TAVRIX+.\n", file);
    std::fputs("For multi-user applications, see the help system\n", file);
    std::fputs("for an explanation of the error codes and configuration\n", file);
    std::fputs("requirements.\n", file);
    std::fclose(file);
}

const char* ConfigErrorText(int errorNumber) {
    switch (errorNumber) {
        case CONFIG_NO_MACHINE_KEY:
            return "the machine's configuration has no TAVRIX+ key";
        case CONFIG_BAD_APPLICATION_PATH:
            return "the Application Path is missing or too long";
        case CONFIG_NO_USER_KEY:
            return "the user's configuration has no TAVRIX+ key";
        case CONFIG_BAD_OUTPUT_PATH:
            return "the Output Path is missing or too long";
        case CONFIG_BAD_INPUT_PATH:
            return "the Input Path is missing or too long";
        case CONFIG_BAD_STORAGE_PATH:
            return "the Storage Path is missing or too long";
        case CONFIG_STORAGE_NOT_ENTERABLE:
            return "the Storage Path cannot be entered";
        case CONFIG_NO_IMAGE_STORAGE:
            return "the Storage Path holds no tvx1.dat";
        case CONFIG_NO_COMPONENT_LIST:
            return "the Storage Path holds no comp.dat";
        case CONFIG_OUTPUT_NOT_ENTERABLE:
            return "the Output Path cannot be entered";
        case CONFIG_INPUT_NOT_ENTERABLE:
            return "the Input Path cannot be entered";
        case CONFIG_APPLICATION_NOT_ENTERABLE:
            return "the Application Path cannot be entered";
        default:
            return "";
    }
}

const char* ConfigErrorValue(int errorNumber) {
    switch (errorNumber) {
        case CONFIG_BAD_APPLICATION_PATH:
        case CONFIG_APPLICATION_NOT_ENTERABLE:
            return kApplicationPathValue;
        case CONFIG_BAD_OUTPUT_PATH:
        case CONFIG_OUTPUT_NOT_ENTERABLE:
            return kOutputPathValue;
        case CONFIG_BAD_INPUT_PATH:
        case CONFIG_INPUT_NOT_ENTERABLE:
            return kInputPathValue;
        case CONFIG_BAD_STORAGE_PATH:
        case CONFIG_STORAGE_NOT_ENTERABLE:
        case CONFIG_NO_IMAGE_STORAGE:
        case CONFIG_NO_COMPONENT_LIST:
            return kStoragePathValue;
        default:
            return nullptr;
    }
}

void PrintConfigError(int errorNumber) {
    std::fprintf(stderr, "tavrix: configuration error %d: %s\n", errorNumber,
                 ConfigErrorText(errorNumber));
    std::string report = ConfigErrorFilePath();
    if (!report.empty()) std::fprintf(stderr, "tavrix: the report is in %s\n", report.c_str());
    std::fputs(
        "tavrix: \"tavrix-config --show\" shows the configuration, \"tavrix-config --if-missing\" "
        "repairs what it can\n",
        stderr);
}

bool HoldsApplicationFiles(const std::string& folder) {
    if (folder.empty()) return false;
    std::filesystem::path base(folder);
    return std::filesystem::is_regular_file(base / "help" / kHelpIndexFile) &&
           std::filesystem::is_regular_file(base / SpeciesDatabase::kThermFileName);
}

bool SaveUserPaths(const std::string& outputPath, const std::string& inputPath) {
    if (outputPath.size() + 1 > kMaxRegistryPathBytes ||
        inputPath.size() + 1 > kMaxRegistryPathBytes) {
        return false;
    }
    std::optional<platform::RegistryKey> key =
        platform::RegistryKey::Create(platform::RegistryRoot::CurrentUser, kProductKey);
    if (!key) return false;
    return key->SetValue(kOutputPathValue, outputPath) && key->SetValue(kInputPathValue, inputPath);
}
