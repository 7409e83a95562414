#include "model/RunConfiguration.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(RunConfigurationReset, RestoresDefaultsAndKeepsDirectories) {
    RunConfiguration c;
    std::strcpy(c.outputName, "lake");
    std::strcpy(c.problemPath, "/home/u/lake.tvf");
    std::strcpy(c.storagePath, "/home/u/storage/");
    std::strcpy(c.outputPath, "/home/u/out/");
    c.ionicStrengthMode = -1;
    c.temperatureCorrections = 1;
    c.surfaceModel = 3;
    c.temperature = 10.0;
    c.fixedIonicStrength = 0.1;
    c.massBalanceEpsilon = 1.0;
    c.ionicStrengthEpsilon = 1.0;
    c.reportThreshold = 1.0;
    c.maxIterations = 7;
    c.phByElectroneutrality = 1;
    for (auto& row : c.surfaceParameters) {
        for (double& value : row) value = -1.0;
    }
    c.Reset();

    EXPECT_STREQ(c.outputName, "");
    EXPECT_STREQ(c.problemPath, "");
    EXPECT_STREQ(c.storagePath, "/home/u/storage/");
    EXPECT_STREQ(c.outputPath, "/home/u/out/");
    EXPECT_EQ(c.ionicStrengthMode, 0);
    EXPECT_EQ(c.temperatureCorrections, 0);
    EXPECT_EQ(c.surfaceModel, 0);
    EXPECT_EQ(c.temperature, 25.0);
    EXPECT_EQ(c.fixedIonicStrength, 0.0);
    EXPECT_EQ(c.massBalanceEpsilon, 0.0001);
    EXPECT_EQ(c.ionicStrengthEpsilon, 0.0005);
    EXPECT_EQ(c.reportThreshold, 0.01);
    EXPECT_EQ(c.maxIterations, 100);
    EXPECT_EQ(c.phByElectroneutrality, 0);
    const double expected[4][4] = {{100.0, 10.0, 0.01136, 0.00284},
                                   {600.0, 0.0, 0.0, 0.0},
                                   {0.0, 0.0, 0.0, 0.0},
                                   {0.0, 0.0, 0.01136, 0.0}};
    for (int m = 0; m < 4; ++m) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(c.surfaceParameters[m][k], expected[m][k]) << m << k;
    }
}

TEST(RunConfigurationPaths, JoinsWithOneSeparator) {
    EXPECT_EQ(JoinDirectoryAndName("/data/storage/", "comp.dat"), "/data/storage/comp.dat");
    EXPECT_EQ(JoinDirectoryAndName("/data/storage", "comp.dat"), "/data/storage/comp.dat");
    EXPECT_EQ(JoinDirectoryAndName("", "comp.dat"), "comp.dat");
}

}  // namespace
