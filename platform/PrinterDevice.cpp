#include "platform/PrinterDevice.h"

#include <QString>
#include <cstdio>

#include "platform/DeviceContext.h"
#include "platform/PrinterDeviceImpl.h"
#include "platform/TextQt.h"

namespace platform {

namespace {

// PDF files are drawn at a print resolution of this many dots per inch.
constexpr int kPdfResolution = 300;

}  // namespace

std::unique_ptr<PrinterDevice> PrinterDevice::CreatePdf(const std::string& path) {
    if (path.empty()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->printer.setOutputFormat(QPrinter::PdfFormat);
    impl->printer.setResolution(kPdfResolution);
    impl->printer.setOutputFileName(ToQString(path));
    impl->pdfPath = path;
    return std::make_unique<PrinterDevice>(std::move(impl));
}

PrinterDevice::PrinterDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    impl_->printer.setDocName(ToQString(kDefaultDocumentName));
}

PrinterDevice::~PrinterDevice() {
    if (impl_->context && !impl_->ended && !impl_->aborted) AbortDoc();
}

DeviceContext* PrinterDevice::Context() {
    if (impl_->ended || impl_->aborted) return nullptr;
    if (!impl_->context) {
        impl_->context = DeviceContext::ForPaintDevice(&impl_->printer);
        impl_->pageOpen = impl_->context != nullptr;
    }
    return impl_->context.get();
}

int PrinterDevice::SetAbortProc(AbortProcedure procedure) {
    impl_->abortProcedure = procedure;
    return 1;
}

int PrinterDevice::StartDoc(const std::string& documentName) {
    if (impl_->started || impl_->ended || impl_->aborted) return kSpError;
    if (!impl_->context) {
        impl_->printer.setDocName(
            ToQString(documentName.empty() ? kDefaultDocumentName : documentName));
    }
    if (Context() == nullptr) return kSpError;
    impl_->started = true;
    return 1;
}

int PrinterDevice::StartPage() {
    if (!impl_->started || impl_->ended || impl_->aborted) return kSpError;
    if (impl_->pageOpen) return 1;
    if (!impl_->printer.newPage()) return kSpError;
    impl_->pageOpen = true;
    return 1;
}

int PrinterDevice::RunAbortProcedure() {
    if (impl_->abortProcedure != nullptr && impl_->abortProcedure(this, 0) == 0) {
        AbortDoc();
        return kSpAppAbort;
    }
    return impl_->aborted ? kSpAppAbort : 1;
}

int PrinterDevice::NewFrame() {
    if (!impl_->started || impl_->ended) return kSpError;
    if (impl_->aborted) return kSpAppAbort;
    // A second frame without StartPage in between is an empty page of its own.
    if (!impl_->pageOpen && StartPage() < 0) return kSpError;
    const int go = RunAbortProcedure();
    if (go < 0) return go;
    impl_->pageOpen = false;
    ++impl_->pagesPrinted;
    return 1;
}

int PrinterDevice::EndDoc() {
    if (!impl_->started || impl_->ended) return kSpError;
    if (impl_->aborted) return kSpAppAbort;
    const int go = RunAbortProcedure();
    if (go < 0) return go;
    // The page a last NEWFRAME closed is not printed twice; one still open is.
    if (impl_->pageOpen) ++impl_->pagesPrinted;
    impl_->pageOpen = false;
    impl_->context->End();
    impl_->ended = true;
    return 1;
}

void PrinterDevice::AbortDoc() {
    if (impl_->aborted) return;
    impl_->aborted = true;
    impl_->pageOpen = false;
    if (impl_->context) {
        impl_->printer.abort();
        impl_->context->End();
    }
    const std::string file = OutputFile();
    if (!file.empty()) std::remove(file.c_str());
}

int PrinterDevice::Width() const {
    return impl_->printer.width();
}

int PrinterDevice::Height() const {
    return impl_->printer.height();
}

int PrinterDevice::Resolution() const {
    return impl_->printer.logicalDpiX();
}

int PrinterDevice::PagesPrinted() const {
    return impl_->pagesPrinted;
}

bool PrinterDevice::Aborted() const {
    return impl_->aborted;
}

std::string PrinterDevice::OutputFile() const {
    if (!impl_->pdfPath.empty()) return impl_->pdfPath;
    if (impl_->printer.outputFormat() != QPrinter::PdfFormat) return std::string();
    return FromQString(impl_->printer.outputFileName());
}

void* PrinterDevice::NativePrinter() const {
    return &impl_->printer;
}

}  // namespace platform
