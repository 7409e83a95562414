#pragma once

#include <memory>
#include <string>

namespace platform {

class DeviceContext;

/// A printer chosen for one printout (a real printer or a PDF file) with the device context its
/// pages are drawn on. The document steps return what the printer escapes return: a positive
/// value on success, kSpError or kSpAppAbort on failure. A document still open when the device
/// is deleted is abandoned, and a PDF file of an abandoned document is removed.
class PrinterDevice {
  public:
    /// General failure of a document step.
    static constexpr int kSpError = -1;
    /// The abort procedure stopped the document.
    static constexpr int kSpAppAbort = -2;
    /// Name of the document when StartDoc is given none.
    static constexpr const char* kDefaultDocumentName = "TAVRIX: Printing";

    /// The procedure a printer calls while it sends a page: 1 to go on, 0 to stop the document.
    using AbortProcedure = int (*)(PrinterDevice* device, int error);

    /// A printer that writes a PDF file at path; null when path is empty.
    static std::unique_ptr<PrinterDevice> CreatePdf(const std::string& path);

    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    /// The page's device context (made on first use, which opens the printout); null when the
    /// printer cannot be painted or after the document ended.
    DeviceContext* Context();
    /// Installs the abort procedure (SETABORTPROC); returns 1.
    int SetAbortProc(AbortProcedure procedure);
    /// Starts the document (STARTDOC); page 1 is open afterwards.
    int StartDoc(const std::string& documentName);
    /// Opens the next page after NewFrame ended one; nothing when a page is open.
    int StartPage();
    /// Ends the page (NEWFRAME), calling the abort procedure first; kSpAppAbort when it stops.
    int NewFrame();
    /// Ends the document (ENDDOC), calling the abort procedure first.
    int EndDoc();
    /// Abandons the document; a PDF file is removed.
    void AbortDoc();

    /// Page width in device pixels.
    int Width() const;
    /// Page height in device pixels.
    int Height() const;
    /// Device pixels per inch across (LOGPIXELSX).
    int Resolution() const;
    /// Pages ended with NewFrame or EndDoc so far.
    int PagesPrinted() const;
    /// True once the document was abandoned.
    bool Aborted() const;
    /// The PDF file written, empty for a real printer.
    std::string OutputFile() const;
    /// The Qt printer (an opaque QPrinter*).
    void* NativePrinter() const;

    class Impl;
    /// A device over a printer that the platform's print dialog configured.
    explicit PrinterDevice(std::unique_ptr<Impl> impl);

  private:
    int RunAbortProcedure();
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
