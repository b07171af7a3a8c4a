// The information window and the print preview.
#pragma once

#include <string>

namespace soravel {

void showSystemInformation();
// The combined size of the supplied database files in whole KiB, as "<n>KB";
// a missing file counts 0 bytes and the personal database is not counted.
std::string databaseSizeText();

// The current entry of the main window's database as one printable text,
// lines broken by CR LF, under the field names of the shown book.
std::string printTextOfCurrentEntry();
// The file name offered for the current entry's text: its name with ".txt".
std::string printFileName();
// Fills the print preview with the current entry's text.
void composePrintText();
// Saves the preview's text, the reader's changes included, offering the name
// of the entry it was composed for.
void savePreviewText();
// Saves the text into a file the user picks, UTF-8 with CR LF line breaks.
void saveTextOutput(const std::string& text, const std::string& suggestedName);
// The file name offered for the shown entry's PDF: its name, with the
// letters no file name may hold made "_", and ".pdf".
std::string pdfFileName();
// 导出 PDF…: the shown entry's reading page as a PDF file the user picks.
void exportPdf();
// With 阅读版式 on, 打印输出 prints the reading page through the print preview.
void printReadingPage();
// Prints the text on the printer the user picks.
void printOutput(const std::string& text);

}  // namespace soravel
