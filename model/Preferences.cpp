#include "model/Preferences.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "model/RunConfiguration.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

std::string PreferencesPath() {
    return JoinDirectoryAndName(gRunConfiguration.storagePath, Preferences::kFileName);
}

bool ValidStartTableauType(int type) {
    return type == 2 || type == 3 || type == 5 || type == 6;
}

// One option byte as the file holds it (0 or 1, not a digit); EOF ends the reading.
bool ReadOption(std::FILE* file, unsigned char& option) {
    const int c = std::fgetc(file);
    if (c == EOF) return false;
    option = c != 0 ? 1 : 0;
    return true;
}

// The one-digit field, read as "%1d" reads it: blanks before the digit are skipped.
bool ReadDigit(std::FILE* file, int& digit) {
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c)) c = std::fgetc(file);
    if (c == EOF || !std::isdigit(c)) return false;
    digit = c - '0';
    return true;
}

}  // namespace

void InitPreferences(Preferences& preferences) {
    preferences = Preferences{};
    ReadPreferences(preferences);
}

bool ReadPreferences(Preferences& preferences) {
    FilePointer file(std::fopen(PreferencesPath().c_str(), "rb"));
    if (!file) return false;
    unsigned char* const leading[] = {&preferences.autoPilotAtStartup, &preferences.goToComponents,
                                      &preferences.searchDefaultDatabase,
                                      &preferences.searchPersonalDatabase,
                                      &preferences.viewTableau};
    for (unsigned char* option : leading) {
        if (!ReadOption(file.get(), *option)) return true;
    }
    int type = 0;
    if (!ReadDigit(file.get(), type)) return true;
    // Any other digit would make the start tableau address a type group that does not exist.
    if (ValidStartTableauType(type)) preferences.startTableauType = type;
    unsigned char* const trailing[] = {&preferences.goToRunTime, &preferences.viewOutput,
                                       &preferences.autoPilotAfterOpen};
    for (unsigned char* option : trailing) {
        if (!ReadOption(file.get(), *option)) return true;
    }
    return true;
}

bool WritePreferences(const Preferences& preferences) {
    // The start tableau type has one digit that the reader takes only for a type group that
    // exists; any other value is refused before the file is touched.
    if (!ValidStartTableauType(preferences.startTableauType)) return false;
    const int type = preferences.startTableauType;
    const std::string path = PreferencesPath();
    const std::string temporary = path + ".new";
    FilePointer file(std::fopen(temporary.c_str(), "wb"));
    if (!file) return false;
    auto bit = [](unsigned char option) { return option != 0 ? 1 : 0; };
    bool ok = std::fprintf(file.get(), "%c%c%c%c%c%1d%c%c%c", bit(preferences.autoPilotAtStartup),
                           bit(preferences.goToComponents), bit(preferences.searchDefaultDatabase),
                           bit(preferences.searchPersonalDatabase), bit(preferences.viewTableau),
                           type, bit(preferences.goToRunTime), bit(preferences.viewOutput),
                           bit(preferences.autoPilotAfterOpen)) == 9;
    ok = std::fclose(file.release()) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
