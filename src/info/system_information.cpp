#include <cstdint>
#include <string>

#include "info/info.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/toolkit.h"

namespace soravel {

std::string databaseSizeText() {
    std::uint64_t bytes = 0;
    for (const char* file : {"data.edt", "data.edb", "slys.edt", "slys.edb", "swsj.edt", "swsj.edb", "xksj.edb"}) {
        bytes += fileSize(file);
    }
    return std::to_string(bytes / 1024) + "KB";
}

void showSystemInformation() {
    // Both the test and the reads use the file in the current directory,
    // beside the databases it describes.
    const std::string settings = "slxt.ini";
    if (!fileExists(settings)) {
        messageBox("读取系统文件错误，请检查是否有xt.xt文件存在或被修改。有什么问题请于作者联系！", kMessageOk);
        return;
    }
    std::string version = "V";
    setText("info", "标签7", version.append(readIniItem(settings, "zxbb", "rjbb")));
    setText("info", "标签10", readIniItem(settings, "sjkdx", "slsj"));
    setText("info", "标签11", readIniItem(settings, "sjkdx", "swsj"));
    setText("info", "标签12", readIniItem(settings, "sjkdx", "yssj"));
    setText("info", "标签8", readIniItem(settings, "cjsj", "slsj"));
    setText("info", "标签14", readIniItem(settings, "cjsj", "swsj"));
    setText("info", "标签16", readIniItem(settings, "cjsj", "yssj"));
    setText("info", "标签18", readIniItem(settings, "cjsj", "xksj"));
    setText("info", "标签9", databaseSizeText());
}

}  // namespace soravel
