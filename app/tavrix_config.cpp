#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/DefaultConfiguration.h"
#include "app/UserConfiguration.h"
#include "platform/Registry.h"

namespace {

constexpr const char* kUsage =
    "usage: tavrix-config [--if-missing | --reset | --show]\n"
    "  --if-missing  write the default per-user configuration where a value is missing\n"
    "  --reset       write the default configuration over the present one\n"
    "  --show        print the configuration\n";

// One value, marked when the start-up check fails on it.
void ShowValue(platform::RegistryRoot root, const char* name, int error) {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(root, kProductKey);
    std::optional<std::string> value = key ? key->QueryValue(name) : std::nullopt;
    std::printf("%-17s %s", name, value ? value->c_str() : "(missing)");
    const char* failing = ConfigErrorValue(error);
    if (failing != nullptr && std::strcmp(failing, name) == 0) {
        std::printf("   <-- error %d: %s", error, ConfigErrorText(error));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string option = argv[1];
    if (option == "--show") {
        UserDirectories directories;
        int error = CheckUserConfiguration(directories);
        std::printf("registry store     %s\n", platform::ConfigurationFolder().c_str());
        ShowValue(platform::RegistryRoot::LocalMachine, kApplicationPathValue, error);
        ShowValue(platform::RegistryRoot::CurrentUser, kOutputPathValue, error);
        ShowValue(platform::RegistryRoot::CurrentUser, kInputPathValue, error);
        ShowValue(platform::RegistryRoot::CurrentUser, kStoragePathValue, error);
        if (error == CONFIG_OK) {
            std::printf("start-up check     passed\n");
        } else {
            std::printf("start-up check     error %d: %s\n", error, ConfigErrorText(error));
        }
        return 0;
    }
    if (option != "--if-missing" && option != "--reset") {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    DefaultConfigurationPlan plan = MakeDefaultPlan(ec ? std::string(argv[0]) : program.string());
    std::vector<std::string> actions;
    std::vector<std::string> errors;
    bool ok = WriteDefaultConfiguration(plan, option == "--if-missing", actions, errors);
    for (const std::string& action : actions) std::printf("tavrix-config: %s\n", action.c_str());
    for (const std::string& error : errors)
        std::fprintf(stderr, "tavrix-config: %s\n", error.c_str());
    return ok ? 0 : 1;
}
