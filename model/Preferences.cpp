#include "model/Preferences.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "base/FileCloser.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesType.h"
#include "platform/AtomicFile.h"

namespace {

std::string PreferencesPath() {
    return JoinDirectoryAndName(gRunConfiguration.storagePath, Preferences::kFileName);
}

bool ValidStartTableauType(int type) {
    return type == kSpeciesAqueous || type == kSpeciesFixed || type == kSpeciesDissolvedSolid ||
           type == kSpeciesNotConsidered;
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

bool WritePreferences(const Preferences& preferences, std::string* failure) {
    // The start tableau type has one digit that the reader takes only for a type group that
    // exists; any other value is refused before the file is touched.
    if (!ValidStartTableauType(preferences.startTableauType)) {
        if (failure != nullptr) *failure = "the start tableau type is not 2, 3, 5 or 6";
        return false;
    }
    auto bit = [](unsigned char option) { return static_cast<char>(option != 0 ? 1 : 0); };
    const std::string text = {bit(preferences.autoPilotAtStartup),
                              bit(preferences.goToComponents),
                              bit(preferences.searchDefaultDatabase),
                              bit(preferences.searchPersonalDatabase),
                              bit(preferences.viewTableau),
                              static_cast<char>('0' + preferences.startTableauType),
                              bit(preferences.goToRunTime),
                              bit(preferences.viewOutput),
                              bit(preferences.autoPilotAfterOpen)};
    platform::SaveOutcome outcome = platform::SaveFileAtomically(PreferencesPath(), text);
    if (!outcome && failure != nullptr) *failure = outcome.reason;
    return outcome.saved;
}
