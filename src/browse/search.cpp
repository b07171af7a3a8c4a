#include <string>

#include "browse/browse.h"
#include "data/layouts.h"
#include "data/text_rules.h"
#include "platform/record_store.h"
#include "platform/text_match.h"
#include "platform/toolkit.h"

namespace soravel {

bool fieldMatches(int field, const std::string& text) {
    return textMatches(text, trimSpaces(readField(field)), true, true);
}

bool findFirstMatch(int field, const std::string& text) {
    goFirst();
    return findRecord([&] { return fieldMatches(field, text); });
}

void searchEntry() {
    for (const auto& kind : databaseKinds()) {
        if (!kind.displayName.empty() && isDatabaseOpen(kind.alias)) setText("main", "编辑框13", kind.displayName);
    }
    const std::string t = trimSpaces(text("main", "查询名称"));
    if (t.empty()) {
        messageBox("请输入欲查询的内容！", kMessageError, "错误");
        return;
    }
    if (isDatabaseOpen("swsj")) {
        if (!findFirstMatch(2, t)) messageBox("未找到指定内容！", kMessageInformation);
        if (isBeforeFirst() || isAfterLast()) {
            clearFoodPanel();
        } else {
            fillFoodPanel();
        }
        return;
    }
    if (findFirstMatch(1, t)) {
        fillTherapyPanel();
    } else {
        messageBox("未找到指定内容！", kMessageInformation);
    }
}

}  // namespace soravel
