// The report-template reader under seeded mutated templates: a template it takes fills rows of
// at most 99 characters with conversions of the kinds its report gives, whatever the values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "output/ReportTemplate.h"
#include "tests/support/FuzzHarness.h"
#include "tests/support/WholeFile.h"

namespace {

using Kind = ConversionKind;
using tavrix_test::FuzzVerdict;

// The kinds of the reports' column templates: the pH groups, the ion balance, the summary.
const std::vector<std::vector<Kind>> kReportKinds = {
    {Kind::kInteger, Kind::kReal, Kind::kReal, Kind::kReal, Kind::kReal, Kind::kReal, Kind::kReal},
    {Kind::kInteger, Kind::kReal, Kind::kReal, Kind::kReal, Kind::kText},
    {Kind::kInteger, Kind::kText, Kind::kReal, Kind::kReal, Kind::kReal},
};

// Seeds are the seven shipped report templates plus the two fault templates with a ten-digit
// precision, so mutations start from both accepted and refused text.
std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (const char* name : {"alkrport.hxt", "ibrport.hxt", "sirport.hxt", "sumrport.hxt",
                             "totrprt0.hxt", "totrprt1.hxt", "totrprt2.hxt"})
        seeds.push_back(
            tavrix_test::ReadWholeFile(std::string(TAVRIX_SOURCE_DIR) + "/data/reports/" + name));
    for (const char* name : {"ibrport-ten-digit-precision.hxt", "crash-report-template.hxt"})
        seeds.push_back(tavrix_test::ReadWholeFile(std::string(TAVRIX_TESTDATA_DIR) +
                                                   "/faults/template-precision-overflow/" + name));
    return seeds;
}

TEST(ReportTemplateFuzz, ATakenTemplateFillsRowsOfItsOwnWidth) {
    std::size_t input = 0;
    const tavrix_test::FuzzReport r =
        tavrix_test::Fuzz("report template", Seeds(), [&](const std::string& text) {
            // The counter moves on at each input, so inputs are read against the three kind lists
            // in turn: input 0 uses the first list, input 1 the second, input 3 the first again.
            const std::vector<Kind>& kinds = kReportKinds[input++ % kReportKinds.size()];
            ReportTemplate parsed;
            std::string error;
            if (!ParseReportTemplate(text, kinds, parsed, error)) {
                EXPECT_FALSE(error.empty());
                return FuzzVerdict::Refused;
            }
            // A taken template holds exactly one format per expected kind.
            EXPECT_EQ(parsed.formats.size(), kinds.size());
            for (const std::string& line : parsed.lines)
                EXPECT_LE(line.size(), kMaxTemplateLineLength);
            std::string empty;
            for (std::size_t i = 0; i < parsed.formats.size(); ++i) {
                const ColumnFormat& f = parsed.formats[i];
                EXPECT_GE(f.width, 1);
                EXPECT_LE(f.width, 99);
                EXPECT_GE(f.precision, -1);
                EXPECT_LE(f.precision, 99);
                // Each column's Empty() is joined into one blank row, which is checked below for
                // its line end and width.
                empty += f.Empty();
                if (kinds[i] == Kind::kInteger) {
                    // The result is dropped: the call only has to run for the most negative long,
                    // whose negation does not fit a long.
                    f.Integer(std::numeric_limits<long>::min());
                } else if (kinds[i] == Kind::kText) {
                    // A 200-character text is longer than any width from 1 to 99, so this checks
                    // that a text never comes out shorter than its column.
                    EXPECT_GE(f.Text(std::string(200, 'x')).size(),
                              static_cast<std::size_t>(f.width));
                } else {
                    // Huge, zero, tiny and NaN values are converted only to show that no value
                    // breaks the conversion.
                    for (double v : {-1e300, 0.0, 1.5e-300, std::nan("")}) f.Real(v);
                }
                EXPECT_EQ(f.Heading("a heading longer than any column of it").size(),
                          static_cast<std::size_t>(f.width));
            }
            // The blank row ends in a line end and, without it, fits kMaxReportRowWidth.
            EXPECT_EQ(empty.back(), '\n');
            EXPECT_LE(empty.size() - 1, static_cast<std::size_t>(kMaxReportRowWidth));
            return FuzzVerdict::Taken;
        });
    // The harness must run its default number of inputs, and both verdicts must occur, so the
    // mutations reach past the parser as well as into refusals.
    EXPECT_GE(r.executed, tavrix_test::FuzzDefaultInputs());
    EXPECT_GT(r.taken, 0u);
    EXPECT_GT(r.refused, 0u);
}

}  // namespace
