#include "model/TemporaryNames.h"

#include <cstring>
#include <ctime>

char gTempDbfNames[kTemporaryNameCount][kTemporaryNameSize];
char gTempReportNames[kTemporaryNameCount][kTemporaryNameSize];
char gGraphDataFileName[kTemporaryNameSize];
char gPointsFileName[kTemporaryNameSize];

namespace {

constexpr int kRandomMax = 32767;
constexpr int kShuffleTableSize = 100;
constexpr int kRandomPartLength = 8;

struct ShuffleState {
    int table[kShuffleTableSize] = {};
    int index = 0;
    bool seeded = false;
};

unsigned int gRandomSeed = 1;
ShuffleState gShuffle;

int ShuffleIndex(int value) {
    return static_cast<int>(static_cast<double>(value) / kRandomMax * (kShuffleTableSize - 1));
}

void FillShuffleTable() {
    gShuffle.index = ShuffleIndex(NextRandom());
    for (int& entry : gShuffle.table) entry = NextRandom();
    gShuffle.seeded = true;
}

void MakeName(char* field, const char* pattern) {
    std::memset(field, '0', kTemporaryNameSize);
    std::memcpy(field, pattern, std::strlen(pattern) + 1);
    const int last = static_cast<int>(kTemporaryNameAlphabet.size()) - 1;
    for (int i = 0; i < kRandomPartLength; ++i) {
        if (i == 2) {
            field[i] = kTemporaryNameMark;
            continue;
        }
        int r = ShuffledRandom();
        field[i] = kTemporaryNameAlphabet[static_cast<std::size_t>(static_cast<double>(r) /
                                                                   kRandomMax * last)];
    }
}

char Folded(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void SeedRandom(unsigned int seed) {
    gRandomSeed = seed;
}

void SeedRandomFromTime() {
    SeedRandom(static_cast<unsigned int>(std::time(nullptr)));
}

int NextRandom() {
    gRandomSeed = gRandomSeed * 22695477u + 1u;
    return static_cast<int>((gRandomSeed >> 16) & 0x7FFFu);
}

int ShuffledRandom() {
    if (!gShuffle.seeded) {
        SeedRandomFromTime();
        FillShuffleTable();
    }
    int result = gShuffle.table[gShuffle.index];
    gShuffle.table[gShuffle.index] = NextRandom();
    gShuffle.index = ShuffleIndex(result);
    return result;
}

void SeedShuffledRandom(unsigned int seed) {
    SeedRandom(seed);
    FillShuffleTable();
}

void MakeTemporaryNames() {
    for (auto& name : gTempDbfNames) MakeName(name, "        .dbf");
    for (auto& name : gTempReportNames) MakeName(name, "        .xx");
    MakeName(gGraphDataFileName, "        .xxx");
    MakeName(gPointsFileName, "        .xxx");
}

bool IsTemporaryName(std::string_view fileName, std::string_view extension) {
    if (fileName.size() != kRandomPartLength + extension.size()) return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        if (Folded(fileName[kRandomPartLength + i]) != Folded(extension[i])) return false;
    }
    for (int i = 0; i < kRandomPartLength; ++i) {
        char c = fileName[static_cast<std::size_t>(i)];
        if (i == 2) {
            if (c != kTemporaryNameMark) return false;
        } else if (kTemporaryNameAlphabet.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}
