#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The two roots of the registry store, each kept as one text file in the configuration folder.
enum class RegistryRoot { LocalMachine, CurrentUser };

/// The per-user configuration folder: $XDG_CONFIG_HOME/tavrix, else $HOME/.config/tavrix;
/// empty when neither variable is set.
std::string ConfigurationFolder();

/// Full path of the text file that holds the keys of a root; empty without a configuration folder.
std::string RegistryFilePath(RegistryRoot root);

/// One key of the registry store with its text values. Key and value names are matched
/// without regard to case; values are texts without line ends.
class RegistryKey {
  public:
    /// Opens an existing key for reading; nullopt when its file or the key is missing or
    /// unreadable.
    static std::optional<RegistryKey> Open(RegistryRoot root, std::string_view keyName);

    /// Opens a key for setting values, creating the key (and its file) when missing;
    /// nullopt when the folder cannot be made or the file exists but cannot be read.
    static std::optional<RegistryKey> Create(RegistryRoot root, std::string_view keyName);

    /// The text of a value; nullopt when the key has no value of that name.
    std::optional<std::string> QueryValue(std::string_view valueName) const;

    /// Size in bytes the platform reports for a text value: its length plus the terminating NUL;
    /// nullopt when the value is missing.
    std::optional<std::size_t> QueryValueSize(std::string_view valueName) const;

    /// Stores a text value and rewrites the root's file at once (replacing it whole);
    /// false when the name or the text holds a line end or "=" in the name, or the file cannot be
    /// written.
    bool SetValue(std::string_view valueName, std::string_view text);

    /// Removes a value and rewrites the file; false when the file cannot be written.
    bool DeleteValue(std::string_view valueName);

  private:
    RegistryKey(RegistryRoot root, std::string keyName)
        : root_(root), keyName_(std::move(keyName)) {}

    RegistryRoot root_;
    std::string keyName_;
};

}  // namespace platform
