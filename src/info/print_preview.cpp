#include <string>
#include <string_view>

#include "browse/browse.h"
#include "browse/reading_page.h"
#include "forms/names.h"
#include "info/info.h"
#include "store/files.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

// Every line break, CR LF or a lone LF or CR, as CR LF.
std::string withCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The name of the entry the preview was composed for.
std::string previewEntryName;

}  // namespace

std::string printTextOfCurrentEntry() {
    // The fields under the names the shown book's panel prints them with: the
    // name and category, the first long text under its label, the rest after
    // theirs, the last one indented.
    const ui::Panel& panel = shownPanel();
    auto line = [&](int field) { return std::string(panel.printLabel(field)) + "：" + readField(field); };
    return "                            欢迎您使用Soravel！\r\n"
           "＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝\r\n" +
           line(2) + "\r\n" + line(1) + "\r\n" + panel.printLabel(3) + "：\r\n" + readField(3) + "\r\n" + line(4) +
           "\r\n" + line(5) + "\r\n  " + line(6);
}

std::string printFileName() {
    std::string name = readField(2);
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';  // no folders inside the name
    }
    return (name.empty() ? std::string("打印内容") : name) + ".txt";
}

void composePrintText() {
    setText(ui::kPrintWindow, ui::kPrintTextBox, printTextOfCurrentEntry());
    previewEntryName = printFileName();
}

void savePreviewText() {
    saveTextOutput(text(ui::kPrintWindow, ui::kPrintTextBox), previewEntryName);
}

void saveTextOutput(const std::string& text, const std::string& suggestedName) {
    const auto path = saveFileDialog("文本输出", suggestedName);
    if (!path) return;
    if (!writeFile(*path, withCrLf(text)))
        messageBox("文本文件保存错误，请检查文件名和磁盘！", MessageKind::Error, "错误");
}

std::string pdfFileName() {
    std::string name = text(ui::kMainWindow, shownPanel().box(2));
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    }
    return (name.empty() ? std::string("Soravel") : name) + ".pdf";
}

void exportPdf() {
    const auto path = saveFileDialog("导出 PDF", pdfFileName(), "PDF 文件");
    if (!path) return;
    if (!writePdf(readingPageHtml(), *path))
        messageBox("PDF 文件保存错误，请检查文件名和磁盘！", MessageKind::Error, "错误");
}

void printReadingPage() {
    if (printPage(readingPageHtml()) == PrintResult::Failed)
        messageBox("打印错误，请检查打印机！", MessageKind::Error, "错误");
}

void printOutput(const std::string& text) {
    if (printText(text) == PrintResult::Failed) messageBox("打印错误，请检查打印机！", MessageKind::Error, "错误");
}

}  // namespace soravel
