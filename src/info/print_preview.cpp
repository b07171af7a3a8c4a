#include <string>

#include "forms/names.h"
#include "info/info.h"
#include "platform/files.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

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

}  // namespace

std::string printTextOfCurrentEntry() {
    const std::string name = readField(2);
    const std::string category = readField(1);
    const std::string ingredients = readField(3);
    const std::string preparation = readField(4);
    const std::string usage = readField(5);
    const std::string efficacy = readField(6);
    return "                            欢迎您使用Soravel！\r\n"
           "＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝\r\n"
           "食疗名称：" +
           name + "\r\n食疗分类：" + category + "\r\n原料：\r\n" + ingredients + "\r\n制作：" + preparation +
           "\r\n服法：" + usage + "\r\n  功效：" + efficacy;
}

void composePrintText() {
    setText(ui::kPrintWindow, ui::kPrintTextBox, printTextOfCurrentEntry());
}

void saveTextOutput(const std::string& text) {
    const auto path = saveFileDialog("文本输出", "打印内容.txt");
    if (!path) return;
    if (!writeFile(*path, withCrLf(text)))
        messageBox("文本文件保存错误，请检查文件名和磁盘！", MessageKind::Error, "错误");
}

void printOutput(const std::string& text) {
    if (printText(text) == PrintResult::Failed) messageBox("打印错误，请检查打印机！", MessageKind::Error, "错误");
}

}  // namespace soravel
