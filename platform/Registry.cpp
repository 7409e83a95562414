#include "platform/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace {

constexpr const char* kLocalMachineFile = "local-machine.reg";
constexpr const char* kCurrentUserFile = "current-user.reg";
constexpr const char* kFileHeading = "; Tavrix registry store: [key] lines, then name=value lines";

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool SameName(std::string_view a, std::string_view b) {
    return Lowered(a) == Lowered(b);
}

struct Value {
    std::string name;
    std::string text;
};

struct Key {
    std::string name;
    std::vector<Value> values;
};

/// The parsed contents of one root's file, in file order so that a rewrite keeps the layout.
struct Store {
    std::vector<Key> keys;

    Key* Find(std::string_view keyName) {
        for (Key& key : keys) {
            if (SameName(key.name, keyName)) return &key;
        }
        return nullptr;
    }
};

std::string StripLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

/// Reads a store file; nullopt when it is missing or cannot be read.
std::optional<Store> ReadStore(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Store store;
    Key* current = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        line = StripLineEnd(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            std::string name = line.substr(1, line.size() - 2);
            current = store.Find(name);
            if (current == nullptr) {
                store.keys.push_back(Key{name, {}});
                current = &store.keys.back();
            }
            continue;
        }
        std::size_t eq = line.find('=');
        if (current == nullptr || eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        std::string text = line.substr(eq + 1);
        bool replaced = false;
        for (Value& value : current->values) {
            if (SameName(value.name, name)) {
                value.text = text;
                replaced = true;
            }
        }
        if (!replaced) current->values.push_back(Value{name, text});
    }
    if (in.bad()) return std::nullopt;
    return store;
}

/// Writes the whole store beside the target and renames it over, so a failure never
/// leaves a half-written file.
bool WriteStore(const std::string& path, const Store& store) {
    std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << kFileHeading << "\n";
        for (const Key& key : store.keys) {
            out << "[" << key.name << "]\n";
            for (const Value& value : key.values) out << value.name << "=" << value.text << "\n";
        }
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool HasLineEnd(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::string ConfigurationFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] != '\0') return (std::filesystem::path(xdg) / "tavrix").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return (std::filesystem::path(home) / ".config" / "tavrix").string();
    }
    return {};
}

std::string RegistryFilePath(RegistryRoot root) {
    std::string folder = ConfigurationFolder();
    if (folder.empty()) return {};
    const char* file = root == RegistryRoot::LocalMachine ? kLocalMachineFile : kCurrentUserFile;
    return (std::filesystem::path(folder) / file).string();
}

std::optional<RegistryKey> RegistryKey::Open(RegistryRoot root, std::string_view keyName) {
    std::optional<Store> store = ReadStore(RegistryFilePath(root));
    if (!store || store->Find(keyName) == nullptr) return std::nullopt;
    return RegistryKey(root, std::string(keyName));
}

std::optional<RegistryKey> RegistryKey::Create(RegistryRoot root, std::string_view keyName) {
    if (HasLineEnd(keyName) || keyName.empty()) return std::nullopt;
    std::string path = RegistryFilePath(root);
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) return std::nullopt;
    std::optional<Store> store = ReadStore(path);
    if (!store) {
        if (std::filesystem::exists(path, ec)) return std::nullopt;
        store = Store{};
    }
    if (store->Find(keyName) == nullptr) {
        store->keys.push_back(Key{std::string(keyName), {}});
        if (!WriteStore(path, *store)) return std::nullopt;
    }
    return RegistryKey(root, std::string(keyName));
}

std::optional<std::string> RegistryKey::QueryValue(std::string_view valueName) const {
    std::optional<Store> store = ReadStore(RegistryFilePath(root_));
    if (!store) return std::nullopt;
    Key* key = store->Find(keyName_);
    if (key == nullptr) return std::nullopt;
    for (const Value& value : key->values) {
        if (SameName(value.name, valueName)) return value.text;
    }
    return std::nullopt;
}

std::optional<std::size_t> RegistryKey::QueryValueSize(std::string_view valueName) const {
    std::optional<std::string> text = QueryValue(valueName);
    if (!text) return std::nullopt;
    return text->size() + 1;
}

bool RegistryKey::SetValue(std::string_view valueName, std::string_view text) {
    if (valueName.empty() || HasLineEnd(valueName) || HasLineEnd(text) ||
        valueName.find('=') != std::string_view::npos) {
        return false;
    }
    std::string path = RegistryFilePath(root_);
    std::optional<Store> store = ReadStore(path);
    if (!store) store = Store{};
    Key* key = store->Find(keyName_);
    if (key == nullptr) {
        store->keys.push_back(Key{keyName_, {}});
        key = &store->keys.back();
    }
    bool replaced = false;
    for (Value& value : key->values) {
        if (SameName(value.name, valueName)) {
            value.text = std::string(text);
            replaced = true;
        }
    }
    if (!replaced) key->values.push_back(Value{std::string(valueName), std::string(text)});
    return WriteStore(path, *store);
}

bool RegistryKey::DeleteValue(std::string_view valueName) {
    std::string path = RegistryFilePath(root_);
    std::optional<Store> store = ReadStore(path);
    if (!store) return false;
    Key* key = store->Find(keyName_);
    if (key == nullptr) return true;
    std::erase_if(key->values, [&](const Value& v) { return SameName(v.name, valueName); });
    return WriteStore(path, *store);
}

}  // namespace platform
