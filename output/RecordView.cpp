#include "output/RecordView.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "base/Utf8Text.h"
#include "kit/FontTable.h"
#include "kit/UI_EVENT.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "output/RecordLines.h"
#include "output/WksExport.h"
#include "platform/DeviceContext.h"
#include "platform/FileSystem.h"
#include "platform/PrinterDevice.h"
#include "widgets/PrinterSupport.h"
#include "widgets/ScrollBarControl.h"
#include "widgets/TextClipboard.h"

namespace {

constexpr int kPrintMarginChars = 10;
constexpr int kPrintIndentChars = 5;
constexpr int kPrintRowsKeptFree = 5;
constexpr int kPrintMinimumRows = 3;
constexpr int kPrintHeaderLines = 2;
constexpr double kPrintFontAspect = 2.5;
constexpr int kPrintFontWeight = 700;
constexpr int kPrintFallbackMetric = 10;
// The narrowest and widest printed character, in device units at the reference resolution: the
// limits scale with the printer's resolution, so that a table fits the same paper at any dpi.
constexpr int kPrintReferenceDpi = 600;
constexpr int kPrintNarrowestChar = 25;
constexpr int kPrintWidestChar = 40;
// The widest page a printout starts on (Letter; A4 is narrower), in inches: a record line that
// does not fit it at the narrowest character is refused before the print dialog, whatever the
// printer's resolution.
constexpr double kPrintWidestPageInches = 8.5;
constexpr int kRowNumberWidth = 29;

int RegionWidth(const UI_REGION& r) {
    return r.right - r.left;
}
int RegionHeight(const UI_REGION& r) {
    return r.bottom - r.top;
}

bool IsScratchTable(const std::string& path) {
    const std::filesystem::path file(path);
    if (!IsTemporaryName(file.filename().string(), ".dbf")) return false;
    std::error_code error;
    const auto storage = std::filesystem::weakly_canonical(gRunConfiguration.storagePath, error);
    const auto folder = std::filesystem::weakly_canonical(file.parent_path(), error);
    return !error && storage == folder;
}

}  // namespace

RecordView::RecordView(int left, int top, int width, int height, const std::string& tablePath,
                       const std::string& objectPath, int woFlags)
    : ScrolledTextPane(left, top, width, height, woFlags),
      tablePath_(tablePath),
      objectPath_(objectPath) {
    if (!platform::FileExists(tablePath)) {
        openError_ = "The table " + tablePath + " cannot be found.";
    } else {
        platform::SetReadOnly(tablePath, false);
        if (table_.Open(tablePath)) {
            fields_ = DescribeTable(table_.Data());
            recordCount_ = table_.RecordCount();
        } else {
            openError_ = table_.KitError();
        }
    }
    // The bar reaches the end of the longest line, also where texts are wider than the nominal
    // line length.
    AddScrollBars(
        ScrollState(0, 0, std::max(NominalLineLength(fields_), fields_.lineWidth), width, 1),
        ScrollState(recordCount_, 0, recordCount_, height, 1));
}

RecordView::~RecordView() {
    table_.Close();
    FreeFieldList(fields_);
    // Only a scratch table of the Storage Path goes with the pane, never a table passed in.
    if (IsScratchTable(tablePath_) && platform::FileExists(tablePath_))
        platform::RemoveFile(tablePath_);
}

void RecordView::Scrolled(const UI_EVENT& event) {
    if (titlePane != nullptr) titlePane->Event(event);
    if (rowPane != nullptr) rowPane->Event(event);
}

EVENT_TYPE RecordView::DrawItem(const UI_EVENT& /*event*/, EVENT_TYPE ccode) {
    const PaneMeasures m = Measure();
    const long first = FirstVisibleRecord();
    DrawTextRows(this, ccode, m, 0, static_cast<std::size_t>(std::max(0, FirstVisibleColumn())),
                 m.columns, [&](int i) -> std::string {
                     const long r = first + i + 1;
                     if (r > recordCount_ || d4go(fields_.table, r) != r4success) return {};
                     return FormatRecordLine(fields_);
                 });
    return 1;
}

int RecordView::CopyToClipboard() {
    if (!IsOpen()) return kRecordsNoMemory;
    std::string text;
    const int result = BuildRecordClipboardText(fields_, text);
    if (result != kRecordsCopied) return result;
    return PutTextOnClipboard(text) ? kRecordsCopied : kRecordsNoMemory;
}

int RecordView::SaveText(const std::string& path, std::string* reason) {
    if (!IsOpen()) {
        if (reason != nullptr) *reason = openError_;
        return -1;
    }
    return SaveRecordsAsText(fields_, path, reason);
}

int RecordView::SaveWks(const std::string& path, std::string* reason) {
    if (!IsOpen()) {
        if (reason != nullptr) *reason = openError_;
        return -1;
    }
    return SaveWksFile(fields_.table, path, reason);
}

namespace {

bool IsTooWideToPrint(int nominalLineLength) {
    const int widestLine =
        static_cast<int>(kPrintWidestPageInches * kPrintReferenceDpi / kPrintNarrowestChar);
    return nominalLineLength + kPrintMarginChars > widestLine;
}

}  // namespace

int RecordView::Print() {
    if (IsTooWideToPrint(NominalLineLength(fields_))) return kRecordPrintTooWide;
    int dialogResult = 0;
    std::unique_ptr<platform::PrinterDevice> printer = GetPrinterDC(this, &dialogResult);
    if (dialogResult == 0 || printer == nullptr) return kRecordPrintNoPrinter;
    const int pageWidth = printer->Width();
    const int pageHeight = printer->Height();
    const int dpi = printer->Resolution() > 0 ? printer->Resolution() : kPrintReferenceDpi;
    const int narrowest = std::max(1, kPrintNarrowestChar * dpi / kPrintReferenceDpi);
    const int widest = std::max(narrowest, kPrintWidestChar * dpi / kPrintReferenceDpi);
    int fontWidth = pageWidth / (NominalLineLength(fields_) + kPrintMarginChars);
    if (fontWidth < narrowest) return kRecordPrintTooWide;
    fontWidth = std::min(fontWidth, widest);

    platform::FontSpec font;
    font.width = fontWidth;
    font.height = static_cast<int>(fontWidth * kPrintFontAspect);
    font.weight = kPrintFontWeight;
    font.fixedPitch = true;
    std::string header[kPrintHeaderLines];
    RecordPrintHeader(objectPath_, header[0], header[1]);
    const std::string title = FormatTitleLine(fields_);
    const bool printed = PrintTextDocument(
        this, *printer, font, PrintCell{kPrintFallbackMetric, kPrintFallbackMetric},
        kPrintIndentChars,
        [&](const PrintCell& cell, const PrintRow& row, const PrintPageEnd& pageEnd) {
            const int columns = std::max(1, pageWidth / cell.charWidth - kPrintMarginChars);
            const int rowsPerPage =
                std::max(kPrintMinimumRows, pageHeight / cell.lineHeight - kPrintRowsKeptFree);
            const long bodyStart = kPrintHeaderLines + 1;
            LayOutRecordPages(
                bodyStart + recordCount_,
                [&](long k) -> std::string {
                    if (k < kPrintHeaderLines)
                        return base::CharacterSlice(header[k], 0,
                                                    static_cast<std::size_t>(columns));
                    if (k == kPrintHeaderLines) return title;
                    if (d4go(fields_.table, k - bodyStart + 1) != r4success) return {};
                    return FormatRecordLine(fields_);
                },
                columns, rowsPerPage, row, pageEnd);
        });
    return printed ? kRecordsPrinted : kRecordPrintFailed;
}

RecordFollowerPane::RecordFollowerPane(int left, int top, int width, int height,
                                       RecordView* records, int woFlags)
    : UIW_WINDOW(left, top, width, height, woFlags), records_(records) {
    woStatus |= WOS_OWNERDRAW;
}

EVENT_TYPE RecordFollowerPane::Event(const UI_EVENT& event) {
    if (IsScrollCommand(event.type)) {
        DrawItem(event, event.type);
        return event.type;
    }
    return UIW_WINDOW::Event(event);
}

PaneMeasures RecordFollowerPane::Measure(PaneMeasures& records) {
    const UI_REGION region = TrueRegion();
    // The record pane's lines and columns, measured on this pane (the same font) without drawing
    // there.
    int width = 0;
    int height = 0;
    records_->TextArea(width, height);
    records = MeasureText(this, width, height);
    return MeasureText(this, RegionWidth(region), RegionHeight(region));
}

EVENT_TYPE ColumnTitleView::DrawItem(const UI_EVENT& /*event*/, EVENT_TYPE ccode) {
    PaneMeasures records;
    PaneMeasures m = Measure(records);
    m.lines = 1;
    const std::string title = FormatTitleLine(records_->Fields());
    DrawTextRows(this, ccode, m, 1,
                 static_cast<std::size_t>(std::max(0, records_->FirstVisibleColumn())),
                 records.columns, [&](int) { return title; });
    return 1;
}

EVENT_TYPE RowNumberView::DrawItem(const UI_EVENT& /*event*/, EVENT_TYPE ccode) {
    PaneMeasures records;
    PaneMeasures m = Measure(records);
    m.lines = records.lines;
    const long first = records_->FirstVisibleRecord();
    DrawTextRows(this, ccode, m, 0, 0, m.columns, [&](int i) -> std::string {
        const long r = first + i;
        if (r >= records_->RecordCount()) return {};
        std::string text = std::to_string(r + 1);
        text.resize(kRowNumberWidth, ' ');
        return text;
    });
    return 1;
}

CornerView::CornerView(int left, int top, int width, int height, int woFlags)
    : UIW_WINDOW(left, top, width, height, woFlags) {
    woStatus |= WOS_OWNERDRAW;
}

EVENT_TYPE CornerView::DrawItem(const UI_EVENT& /*event*/, EVENT_TYPE /*ccode*/) {
    if (platform::DeviceContext* context = BeginDrawing()) {
        const UI_REGION region = TrueRegion();
        context->FillRect(0, 0, RegionWidth(region), RegionHeight(region),
                          platform::Rgb{255, 255, 255});
        EndDrawing();
    }
    return 1;
}
