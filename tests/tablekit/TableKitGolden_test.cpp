#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tablekit/TableKit.h"
#include "tests/support/GoldenFile.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

using tablekit_test::readBytes;
using tablekit_test::writeBytes;
using tavrix_test::ScratchDirectory;

constexpr std::size_t kDateOffset = 1;
constexpr std::size_t kDateBytes = 3;

// Compares a file whole with its golden copy; TAVRIX_UPDATE_GOLDEN=1 rewrites the copy.
void expectGolden(std::vector<char> bytes, const std::string& golden, bool maskDate) {
    const std::string path = std::string(TAVRIX_TESTDATA_DIR) + "/" + golden;
    if (maskDate && bytes.size() > kDateOffset + kDateBytes)
        for (std::size_t i = 0; i < kDateBytes; ++i) bytes[kDateOffset + i] = 0;
    tavrix_test::ExpectMatchesGolden(std::string(bytes.begin(), bytes.end()), path);
}

// Three records, a nullable numeric and a character field, two tags: small enough that the
// golden index was checked by hand against the compact index layout (leaf packing, shared
// leading bytes, trailing blanks, the tag directory).
TEST(TableKitGolden, TinyTableAndIndexKeepTheirBytes) {
    ScratchDirectory dir;
    CODE4 c4;
    code4init(&c4);
    const FIELD4INFO fields[] = {
        {"Obs", 'N', 3, 0, r4null}, {"Name", 'C', 6, 0, 0}, {nullptr, 0, 0, 0, 0}};
    const TAG4INFO tags[] = {{"OBS_TAG", "str(Obs,3,0)", nullptr, 0, 0},
                             {"NAME", "Name", nullptr, 0, 0},
                             {nullptr, nullptr, nullptr, 0, 0}};
    DATA4* data = d4create(&c4, dir.File("tiny.dbf").c_str(), fields, tags);
    ASSERT_NE(data, nullptr);
    const char* names[] = {"abc", "abd", "b"};
    for (int i = 0; i < 3; ++i) {
        d4append(data);
        f4assignInt(d4fieldJ(data, 1), 30 - i * 10);
        f4assign(d4fieldJ(data, 2), names[i]);
    }
    f4assignNull(d4fieldJ(data, 1));
    ASSERT_EQ(d4close(data), r4success);
    expectGolden(readBytes(dir.File("tiny.dbf")), "tiny.dbf", true);
    expectGolden(readBytes(dir.File("tiny.cdx")), "tiny.cdx", false);
}

}  // namespace
