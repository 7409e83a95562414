#include "app/DefaultConfiguration.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/UserConfiguration.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace fs = std::filesystem;

namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? std::string(value) : fallback;
}

std::string DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] != '\0') return (fs::path(xdg) / "tavrix").string();
    const char* home = std::getenv("HOME");
    std::string base = (home != nullptr && home[0] != '\0') ? home : ".";
    return (fs::path(base) / ".local" / "share" / "tavrix").string();
}

bool IsNewer(const std::string& a, const std::string& b) {
    std::error_code ec1;
    std::error_code ec2;
    auto ta = fs::last_write_time(a, ec1);
    auto tb = fs::last_write_time(b, ec2);
    return !ec1 && !ec2 && ta > tb;
}

/// Stores one value unless `onlyMissing` and it is there; gives the value that stands afterwards.
std::string StoreValue(platform::RegistryKey& key, const char* name, const std::string& value,
                       bool onlyMissing, std::vector<std::string>& actions,
                       std::vector<std::string>& errors) {
    std::optional<std::string> old = key.QueryValue(name);
    if (onlyMissing && old) return *old;
    if (!key.SetValue(name, value)) {
        errors.push_back(std::string("cannot write \"") + name + "\" to " +
                         platform::RegistryFilePath(platform::RegistryRoot::CurrentUser));
        return old.value_or(std::string());
    }
    actions.push_back(std::string(name) + " = " + value);
    return value;
}

void CopyGivenFile(const std::string& seed, const std::string& storage, const char* name,
                   bool refreshWhenNewer, std::vector<std::string>& actions,
                   std::vector<std::string>& errors) {
    std::string source = platform::WithTrailingSeparator(seed) + name;
    std::string target = platform::WithTrailingSeparator(storage) + name;
    bool missing = !platform::FileExists(target);
    if (!missing && !(refreshWhenNewer && IsNewer(source, target))) return;
    if (!platform::FileExists(source)) {
        if (missing) errors.push_back("no \"" + std::string(name) + "\" in " + seed);
        return;
    }
    if (!platform::CopyFileReplacing(source, target)) {
        errors.push_back("cannot copy " + source + " to " + target);
        return;
    }
    actions.push_back("copied " + source + " to " + target);
}

}  // namespace

DefaultConfigurationPlan MakeDefaultPlan(const std::string& programPath) {
    std::error_code ec;
    fs::path program = fs::weakly_canonical(fs::path(programPath), ec);
    fs::path buildRoot = program.parent_path().parent_path();
    DefaultConfigurationPlan plan;
    plan.applicationPath = platform::WithTrailingSeparator(
        EnvOr("TAVRIX_APPLICATION_DIR", (buildRoot / "application").string()));
    plan.storageSeed = EnvOr("TAVRIX_STORAGE_SEED_DIR", (buildRoot / "storage-seed").string());
    std::string data = DataHome();
    plan.storagePath = platform::WithTrailingSeparator((fs::path(data) / "storage").string());
    plan.outputPath = platform::WithTrailingSeparator((fs::path(data) / "output").string());
    plan.inputPath = platform::WithTrailingSeparator((fs::path(data) / "input").string());
    return plan;
}

bool WriteDefaultConfiguration(const DefaultConfigurationPlan& plan, bool onlyMissing,
                               std::vector<std::string>& actions,
                               std::vector<std::string>& errors) {
    std::optional<platform::RegistryKey> machine =
        platform::RegistryKey::Create(platform::RegistryRoot::LocalMachine, kProductKey);
    std::optional<platform::RegistryKey> user =
        platform::RegistryKey::Create(platform::RegistryRoot::CurrentUser, kProductKey);
    if (!machine || !user) {
        errors.push_back("cannot open the registry store in " + platform::ConfigurationFolder());
        return false;
    }
    std::string application = StoreValue(*machine, kApplicationPathValue, plan.applicationPath,
                                         onlyMissing, actions, errors);
    // An Application Path that points where the application's files are not is repaired too,
    // when the plan's holds them; one the user made up elsewhere with the files stays.
    if (onlyMissing && application != plan.applicationPath && !HoldsApplicationFiles(application) &&
        HoldsApplicationFiles(plan.applicationPath)) {
        std::size_t done = actions.size();
        StoreValue(*machine, kApplicationPathValue, plan.applicationPath, false, actions, errors);
        if (actions.size() > done) {
            actions.back() +=
                " (the recorded " + application + " does not hold the application's files)";
        }
    }
    std::string output =
        StoreValue(*user, kOutputPathValue, plan.outputPath, onlyMissing, actions, errors);
    std::string input =
        StoreValue(*user, kInputPathValue, plan.inputPath, onlyMissing, actions, errors);
    std::string storage =
        StoreValue(*user, kStoragePathValue, plan.storagePath, onlyMissing, actions, errors);

    for (const std::string* dir : {&output, &input, &storage}) {
        bool ours = *dir == plan.outputPath || *dir == plan.inputPath || *dir == plan.storagePath;
        if (ours && !platform::DirectoryExists(*dir)) {
            if (platform::MakeDirectories(*dir)) {
                actions.push_back("made " + *dir);
            } else {
                errors.push_back("cannot make " + *dir);
            }
        }
    }
    if (platform::DirectoryExists(storage)) {
        CopyGivenFile(plan.storageSeed, storage, "tvx1.dat", true, actions, errors);
        CopyGivenFile(plan.storageSeed, storage, "comp.dat", false, actions, errors);
    }
    return errors.empty();
}
