// The header of a printed page is readable on paper at any printer resolution: its words are
// measured in the PDF (pdftotext -bbox, in points) that the page prints into.
#include "widgets/PrintDocumentWithHeader.h"

#include <QPrinter>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "platform/DeviceContext.h"
#include "platform/PrintDialog.h"
#include "tests/support/RequiredTool.h"
#include "tests/widgets/PrintingFrameTest.h"
#include "widgets/Printable.h"

namespace {

// Readable print starts at 8 points; a header is no title either.
constexpr double kSmallestPoints = 8.0;
constexpr double kLargestPoints = 16.0;

struct Word {
    std::string text;
    double height = 0.0;
};

std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {};
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) out += line;
    ::pclose(pipe);
    return out;
}

// The words of a PDF with their heights in points, as pdftotext -bbox measures them.
std::vector<Word> WordsOf(const std::string& pdf) {
    const std::string boxes = Capture("pdftotext -bbox '" + pdf + "' -");
    const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
         it != std::sregex_iterator(); ++it) {
        words.push_back({(*it)[5], std::stod((*it)[4]) - std::stod((*it)[2])});
    }
    return words;
}

void ExpectReadable(const std::vector<Word>& words, const std::vector<std::string>& expected) {
    for (const std::string& text : expected) {
        SCOPED_TRACE(text);
        bool found = false;
        for (const Word& w : words) {
            if (w.text != text) continue;
            found = true;
            EXPECT_GE(w.height, kSmallestPoints);
            EXPECT_LE(w.height, kLargestPoints);
        }
        EXPECT_TRUE(found);
    }
}

class NoDrawing : public Printable {
  public:
    void PrintPage(platform::DeviceContext*) override {}
};

class PrintedHeader : public PrintingFrameTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tavrix_test::HaveTool("pdftotext"))
            << tavrix_test::NotInstalled("pdftotext", "poppler-utils");
        PrintingFrameTest::SetUp();
    }
};

TEST_F(PrintedHeader, PageHeaderOfAnA4PdfIsReadable) {
    const std::string pdf = dir_.File("graph.pdf");
    platform::SetPrintDialogOverride(platform::PrintDialogOverride::PdfFile, pdf);
    NoDrawing page;
    ASSERT_EQ(PrintDocumentWithHeader(&page, "Equilibrium run: river water",
                                      "TAVRIX+ (4.6) Graphics Output for river.TVD"),
              0);
    ExpectReadable(WordsOf(pdf), {"Equilibrium", "river", "TAVRIX+", "Graphics", "river.TVD"});
}

TEST_F(PrintedHeader, HeaderKeepsItsSizeAtEveryResolution) {
    for (int dotsPerInch : {150, 300, 600, 1200}) {
        SCOPED_TRACE(dotsPerInch);
        const std::string pdf = dir_.File("header" + std::to_string(dotsPerInch) + ".pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(dotsPerInch);
        printer.setOutputFileName(QString::fromStdString(pdf));
        {
            std::unique_ptr<platform::DeviceContext> context =
                platform::DeviceContext::ForPaintDevice(&printer);
            ASSERT_NE(context, nullptr);
            PrintHeaderLines(nullptr, context.get(), "Run title", "Second line");
        }
        ExpectReadable(WordsOf(pdf), {"Run", "title", "Second", "line"});
    }
}

}  // namespace
