#pragma once

#include <string_view>

/// Number of scratch-table and report names.
inline constexpr int kTemporaryNameCount = 25;
/// Size of one temporary-name field: 12 characters and the NUL.
inline constexpr int kTemporaryNameSize = 13;
/// Characters of the random part of a temporary name.
inline constexpr std::string_view kTemporaryNameAlphabet =
    "abcdefghijklmnopqrstuvwxyz0123456789~{}#$";
/// The mark in the third place (index 2) by which temporary names are recognised.
inline constexpr char kTemporaryNameMark = '^';

/// Scratch tables of data windows and column extraction: 8 characters + ".dbf".
extern char gTempDbfNames[kTemporaryNameCount][kTemporaryNameSize];
/// Report text files: 8 characters + ".xx".
extern char gTempReportNames[kTemporaryNameCount][kTemporaryNameSize];
/// The temporary plot-data file: 8 characters + ".xxx".
extern char gGraphDataFileName[kTemporaryNameSize];
/// The MultiRun points file of the engine exchange: 8 characters + ".xxx".
extern char gPointsFileName[kTemporaryNameSize];

/// Seeds the C library generator of the temporary names with the current time in seconds.
void SeedRandomFromTime();

/// Seeds the C library generator with a given seed.
void SeedRandom(unsigned int seed);

/// Next value of the C library generator (seed = seed x 22695477 + 1; (seed >> 16) & 0x7FFF): 0 to
/// 32767.
int NextRandom();

/// A value from 0 to 32767 drawn through a shuffled table of 100 generator values; seeds the
/// generator from the time at the first call unless `SeedShuffledRandom` came first.
int ShuffledRandom();

/// Restarts the shuffled source from a seed (tests give reproducible names).
void SeedShuffledRandom(unsigned int seed);

/// Fills the four name tables: 25 scratch-table names, 25 report names, the plot-data name and the
/// points-file name, in this order.
void MakeTemporaryNames();

/// True when a file name has the form of a temporary name with the given extension (".xxx"):
/// 8 characters of the alphabet with "^" in the third place; the extension is compared without
/// regard to case.
bool IsTemporaryName(std::string_view fileName, std::string_view extension);
