// The toolkit's dialogs and its launches of outside programs and documents.
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/widgets.h"

namespace soravel {

namespace {

// Set by setDialogHook. While it is non-null, every dialog below hands its question to the hook
// instead of showing a window, and the print functions print into the PDF file the hook names.
DialogHook* dialogHook = nullptr;
// Set by setLaunchHook. While it holds a function, openAddress and runProgram pass it a kind
// ("link" or "run") and the text instead of launching anything.
std::function<void(const std::string&, const std::string&)> launchHook;

// Points, not the screen's pixels, so the text keeps its size on paper: the
// letters as zoomed, never under 12 points.
QFont printFont() {
    QFont font = QApplication::font();
    // The program's letters are zoomed already.
    font.setPointSizeF(std::max(12.0, double(QApplication::font().pixelSize()) * 72.0 / 96.0));
    return font;
}

}  // namespace

// --- dialogs ------------------------------------------------------------------

Answer messageBox(const std::string& message, MessageKind kind, const std::optional<std::string>& title) {
    // With a hook installed no box appears, and the hook's answer is returned as it is.
    if (dialogHook) return dialogHook->message(message, kind, title);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (kind == MessageKind::Error) icon = QMessageBox::Critical;
    if (kind == MessageKind::Information) icon = QMessageBox::Information;
    if (kind == MessageKind::Question) icon = QMessageBox::Warning;
    // Without a title the box is captioned "Soravel"; dialogOwner() gives the window it opens
    // over.
    QMessageBox box(icon, q(title.value_or("Soravel")), q(message), QMessageBox::NoButton, dialogOwner());
    QPushButton* no = nullptr;
    if (kind == MessageKind::Question) {
        box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        // Every question asks before a change; a hasty Enter must not make it.
        box.setDefaultButton(no);
    } else {
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    }
    box.exec();
    // The answer is No only when the box reports the 否 button as clicked; boxes of other kinds
    // have no such button and always give Yes.
    return no && box.clickedButton() == no ? Answer::No : Answer::Yes;
}

// Returns true and fills value only when the text is accepted; on cancel, value keeps whatever the
// caller put in it.
bool inputBox(const std::string& prompt, const std::string& title, std::string& value) {
    if (dialogHook) {
        auto answer = dialogHook->input(prompt, title);
        if (answer) value = *answer;
        return answer.has_value();
    }
    QInputDialog dialog(dialogOwner());
    dialog.setWindowTitle(q(title));
    dialog.setLabelText(q(prompt));
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.textValue().toStdString();
    return true;
}

namespace {

// Shared by both file dialogs. Kind "Text" with extension "txt" gives the filter "Text (*.txt)";
// the extension is also added to a name typed without one, and the dialog starts in the user's
// documents folder. Gives the first selected path, or nothing on cancel.
std::optional<std::string> runFileDialog(QFileDialog& dialog, const std::string& kind, const QString& extension) {
    dialog.setNameFilter(q(kind) + QStringLiteral(" (*.") + extension + QStringLiteral(")"));
    dialog.setDefaultSuffix(extension);
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace

std::optional<std::string> saveFileDialog(const std::string& title, const std::string& suggestedName,
                                          const std::string& kind) {
    // The hook receives neither the kind nor an extension.
    if (dialogHook) return dialogHook->saveFile(title, suggestedName);
    QFileDialog dialog(dialogOwner(), q(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(q(suggestedName));
    // The extension comes from the suggested name, so "notes.txt" filters on txt and adds txt by
    // default.
    return runFileDialog(dialog, kind, QFileInfo(q(suggestedName)).suffix());
}

std::optional<std::string> openFileDialog(const std::string& title, const std::string& kind,
                                          const std::string& extension) {
    if (dialogHook) return dialogHook->openFile(title);
    QFileDialog dialog(dialogOwner(), q(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that already exists can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog, kind, q(extension));
}

std::optional<int> chooseFromList(const std::string& title, const std::string& prompt,
                                  const std::vector<std::string>& lines) {
    // An empty list gives nothing without asking anyone, not even the hook.
    if (lines.empty()) return std::nullopt;
    if (dialogHook) return dialogHook->choose(title, prompt, lines);
    QStringList items;
    for (const std::string& line : lines) items.push_back(q(line));
    QInputDialog dialog(dialogOwner());
    dialog.setWindowTitle(q(title));
    dialog.setLabelText(q(prompt));
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // The items are shown as a list instead of a drop-down.
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The chosen text is mapped back to its place in lines; with duplicate lines, indexOf gives
    // the index of the first copy.
    const auto chosen = items.indexOf(dialog.textValue());
    return chosen < 0 ? std::nullopt : std::optional<int>(static_cast<int>(chosen));
}

namespace {

// The hook answers the print dialog with a PDF file to print into; false
// when it cancels.
bool printIntoHookFile(QPrinter& printer) {
    // Called only while dialogHook is set.
    const auto pdf = dialogHook->print();
    if (!pdf) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(q(*pdf));
    return true;
}

// Prints plain text or a page of HTML in the print's letters.
bool printDocument(const std::string& text, bool html, QPrinter& printer) {
    QTextDocument document;
    document.setDefaultFont(printFont());
    if (html) {
        document.setHtml(q(text));
    } else {
        document.setPlainText(q(text));
    }
    document.print(&printer);
    // The result is whether the printer avoided its error state during the print.
    return printer.printerState() != QPrinter::Error;
}

PrintResult printResult(bool printed) {
    return printed ? PrintResult::Printed : PrintResult::Failed;
}

}  // namespace

PrintResult printText(const std::string& value) {
    QPrinter printer(QPrinter::HighResolution);
    if (dialogHook) {
        if (!printIntoHookFile(printer)) return PrintResult::Cancelled;
    } else {
        QPrintDialog dialog(&printer, dialogOwner());
        if (dialog.exec() != QDialog::Accepted) return PrintResult::Cancelled;
    }
    return printResult(printDocument(value, false, printer));
}

PrintResult printPage(const std::string& html) {
    QPrinter printer(QPrinter::HighResolution);
    if (dialogHook) {
        if (!printIntoHookFile(printer)) return PrintResult::Cancelled;
        return printResult(printDocument(html, true, printer));
    }
    // Without a hook, the page is shown in a preview, which prints through the printer it is given
    // when accepted.
    QPrintPreviewDialog preview(&printer, dialogOwner());
    bool printed = true;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&](QPrinter* target) { printed = printDocument(html, true, *target); });
    if (preview.exec() != QDialog::Accepted) return PrintResult::Cancelled;
    return printResult(printed);
}

bool writePdf(const std::string& html, const std::string& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(q(path));
    // Success also needs the file at path to exist with some content.
    return printDocument(html, true, printer) && QFileInfo(q(path)).size() > 0;
}

void setDialogHook(DialogHook* hook) {
    dialogHook = hook;
}

// --- outside programs ---------------------------------------------------------

void openAddress(const QUrl& url) {
    if (launchHook) {
        launchHook("link", url.toString().toStdString());
    } else {
        QDesktopServices::openUrl(url);
    }
}

void followLink(const std::string& window, const std::string& control) {
    QWidget* link = findControl(window, control);
    if (!link) return;
    // The address is read from the control's "address" property; a control without one gives an
    // empty URL, which the scheme check below stops.
    const QUrl url(link->property("address").toString());
    const QString scheme = url.scheme().toLower();
    // Only mailto:, http: and https: addresses are opened; any other scheme is ignored silently.
    if (scheme != "mailto" && scheme != "http" && scheme != "https") return;
    openAddress(url);
}

void runProgram(const std::string& commandLine) {
    if (launchHook) {
        launchHook("run", commandLine);
        return;
    }
    // splitCommand honours quotes, so "\"/opt/my tools/run\" -a" splits into the program path and
    // one argument.
    QStringList parts = QProcess::splitCommand(q(commandLine));
    if (parts.isEmpty()) return;
    const QString program = parts.takeFirst();
    // The program starts detached: it is not waited for and is not tied to this program.
    QProcess::startDetached(program, parts);
}

void setLaunchHook(std::function<void(const std::string&, const std::string&)> hook) {
    launchHook = std::move(hook);
}

}  // namespace soravel
