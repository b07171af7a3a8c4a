#include "forms/forms.h"

namespace soravel {

namespace {

constexpr Rgb kBlue{0, 0, 255};

ToolButton separator() {
    return {"", "", true};
}

// The entry boxes hold what the reader reads; their letters are a size larger
// than the captions' and follow the zoom. They grow in width with the panel.
ControlDef entryBox(std::string name, ControlKind kind, std::string parent, int left, int top, int width, int height,
                    Stretch stretch = {0, 0, 1, 0}) {
    ControlDef box = control(std::move(name), kind, std::move(parent), left, top, width, height);
    box.fontPixels = 14;
    box.zooms = true;
    box.stretch = stretch;
    return box;
}

// In a row of two one-line boxes each takes half the extra width.
constexpr Stretch kFirstHalf{0, 0, 0.5, 0}, kSecondHalf{0.5, 0, 0.5, 0}, kMidway{0.5, 0, 0, 0};
constexpr Stretch kWide{0, 0, 1, 0}, kRightEdge{1, 0, 0, 0}, kAll{0, 0, 1, 1};

}  // namespace

FormDef mainForm() {
    using enum ControlKind;
    FormDef form = window("main", "", 0, 0, 800, 572);
    form.background = Rgb{255, 205, 181};

    ControlDef mainToolbar = control("工具条1", Toolbar, "", 0, -4, 751, 28, "工具栏");
    mainToolbar.stretch = kWide;
    mainToolbar.buttons = {separator(),          {"信息", "系统信息"}, {"刷新", "目录刷新"},       separator(),
                           {"备份", "数据备份"}, {"恢复", "数据恢复"}, {"清空", "我的数据库清空"}, separator(),
                           {"咨询", ""},         {"升级", "在线升级"}, {"帮助", "问题帮助"},       {"", ""}};
    ControlDef editToolbar = control("工具条2", Toolbar, "", 200, 41, 794, 47, "编辑工具栏");
    editToolbar.stretch = kWide;
    editToolbar.buttons = {{"添加", "尾部添加"},     {"编辑", "数据编辑"}, {"前插", "前面数据输入"},
                           {"后插", "尾部数据输入"}, {"上移", "数据上移"}, {"下移", "数据下移"},
                           {"上调", "数据上调"},     {"下调", "数据下调"}, {"删除", "数据删除"},
                           {"查询", "食疗查询"}};
    ControlDef searchedName = control("编辑框13", EditBox, "分组框1", 128, 14, 128, 20);
    searchedName.textColor = kBlue;
    searchedName.stretch = kFirstHalf;
    ControlDef searchButton = control("按钮1", Button, "分组框1", 496, 14, 50, 20, "查询");
    searchButton.picture = "search";
    searchButton.stretch = kRightEdge;
    ControlDef mailLink = control("超级链接框1", Hyperlink, "分组框3", 16, 160, 24, 16, "", false);
    mailLink.address = "mailto:soravel@example.com";
    ControlDef webLink = control("超级链接框2", Hyperlink, "分组框3", 16, 192, 24, 16, "", false);
    webLink.address = "https://soravel.example.com/";
    ControlDef tree = control("树型框1", Tree, "画板1", 0, 15, 168, 404, "目录");
    tree.zooms = true;

    form.controls = {
        mainToolbar,
        stretched(control("外形框1", Line, "", 0, 41, 1600, 2), kWide),
        // The search bar lies under the edit toolbar.
        stretched(control("分组框1", GroupBox, "", 200, 48, 576, 40, "食疗查询："), kWide),
        control("标签3", Label, "分组框1", 16, 16, 112, 16, "您查询的数据库是："),
        searchedName,
        stretched(control("标签4", Label, "分组框1", 264, 16, 96, 16, "请输入查询名称："), kMidway),
        stretched(control("查询名称", EditBox, "分组框1", 368, 14, 104, 20), kSecondHalf),
        searchButton,
        editToolbar,
        // The sidebar; the program places what is in it.
        stretched(control("画板1", Panel, "", 15, 48, 168, 464, "侧边栏"), {0, 0, 0, 1}),
        control("图形按钮1", PictureButton, "画板1", 0, 0, 168, 15, "家庭食疗数据库"),
        tree,
        control("图形按钮2", PictureButton, "画板1", 0, 419, 168, 15, "家庭食疗食物"),
        control("图形按钮3", PictureButton, "画板1", 0, 434, 168, 15, "家庭食疗药膳"),
        control("图形按钮4", PictureButton, "画板1", 0, 449, 168, 15, "我的家庭食疗"),
        // The food panel, with the therapy panel over it.
        stretched(control("分组框2", GroupBox, "", 200, 96, 576, 416, "家庭食品食疗："), kAll),
        control("标签1", Label, "分组框2", 16, 24, 64, 16, "食品名称："),
        entryBox("编辑框1", EditBox, "分组框2", 88, 24, 128, 25, kFirstHalf),
        stretched(control("标签2", Label, "分组框2", 232, 24, 64, 16, "食品分类："), kMidway),
        entryBox("编辑框2", EditBox, "分组框2", 304, 24, 128, 25, kSecondHalf),
        control("标签5", Label, "分组框2", 16, 56, 64, 16, "营养成分："),
        entryBox("编辑框3", MemoBox, "分组框2", 88, 56, 472, 56),
        control("标签6", Label, "分组框2", 16, 120, 64, 16, "营养分析："),
        entryBox("编辑框4", MemoBox, "分组框2", 88, 120, 472, 56),
        control("标签7", Label, "分组框2", 16, 184, 64, 16, "食疗须知："),
        entryBox("编辑框5", MemoBox, "分组框2", 88, 184, 472, 80),
        control("标签8", Label, "分组框2", 16, 272, 64, 16, "食疗小方："),
        entryBox("编辑框6", MemoBox, "分组框2", 88, 272, 472, 128),
        stretched(control("按钮2", Button, "分组框2", 440, 24, 56, 24, "保存"), kRightEdge),
        stretched(control("按钮3", Button, "分组框2", 504, 24, 56, 24, "取消"), kRightEdge),
        stretched(control("分组框3", GroupBox, "分组框2", 0, 0, 576, 416, "家庭食疗数据库："), kAll),
        control("标签9", Label, "分组框3", 16, 24, 40, 16, "名称："),
        entryBox("编辑框7", EditBox, "分组框3", 56, 24, 128, 24, kFirstHalf),
        stretched(control("标签10", Label, "分组框3", 200, 24, 40, 16, "分类："), kMidway),
        entryBox("编辑框8", EditBox, "分组框3", 256, 24, 160, 24, kSecondHalf),
        control("标签11", Label, "分组框3", 16, 56, 40, 16, "原料："),
        entryBox("编辑框9", MemoBox, "分组框3", 56, 56, 504, 64),
        control("标签12", Label, "分组框3", 16, 128, 40, 16, "制作："),
        entryBox("编辑框10", MemoBox, "分组框3", 56, 128, 504, 104),
        control("标签13", Label, "分组框3", 16, 240, 48, 16, "服法："),
        entryBox("编辑框11", MemoBox, "分组框3", 56, 240, 504, 80),
        control("标签14", Label, "分组框3", 16, 328, 48, 16, "功效："),
        entryBox("编辑框12", MemoBox, "分组框3", 56, 328, 504, 72),
        stretched(control("按钮4", Button, "分组框3", 424, 24, 56, 24, "保存", false), kRightEdge),
        stretched(control("按钮5", Button, "分组框3", 504, 24, 56, 24, "取消", false), kRightEdge),
        stretched(control("分组框4", GroupBox, "分组框3", 424, 16, 136, 35, "查询"), kRightEdge),
        control("按钮6", Button, "分组框4", 9, 13, 56, 20, "上一条"),
        control("按钮7", Button, "分组框4", 72, 13, 56, 20, "下一条"),
        mailLink,
        webLink,
    };
    shareHeight(form, {"编辑框3", "编辑框4", "编辑框5", "编辑框6"});
    shareHeight(form, {"编辑框9", "编辑框10", "编辑框11", "编辑框12"});
    form.resizable = true;
    form.tabOrder = {"查询名称", "按钮1",    "图形按钮1", "图形按钮2", "图形按钮3", "图形按钮4", "树型框1",
                     "编辑框1",  "编辑框2",  "按钮2",     "按钮3",     "编辑框3",   "编辑框4",   "编辑框5",
                     "编辑框6",  "编辑框7",  "编辑框8",   "按钮4",     "按钮5",     "按钮6",     "按钮7",
                     "编辑框9",  "编辑框10", "编辑框11",  "编辑框12"};
    form.menus = {
        {"文件",
         {"刷新", "系统信息", "数据备份", "数据恢复", "从自动备份恢复…", "导出我的家庭食疗…", "导入到我的家庭食疗…",
          "数据清空", "退出"}},
        {"编辑", {"撤销", "重做", "复制到我的家庭食疗"}},
        {"查看", {"放大字体", "缩小字体", "正常大小"}},
        {"收藏", {"收藏本条", "我的收藏"}},
        {"在线咨询", {"疑难疾病咨询", "食疗小方疑问咨询"}},
        {"升级", {"软件在线升级"}},
        {"食物相克", {"食物相克查询"}},
        {"查找", {"全文检索", "查找相关内容"}},
        {"打印", {"打印成文本", "打印输出"}},
        {"帮助", {"Soravel帮助", "许可协议", "给我来信", "访问作者主页", "关于"}},
    };
    form.menuKeys = {{{"编辑", "撤销"}, {"Ctrl+Z"}},
                     {{"编辑", "重做"}, {"Ctrl+Y", "Ctrl+Shift+Z"}},
                     {{"查找", "全文检索"}, {"Ctrl+F"}},
                     {{"查找", "查找相关内容"}, {"Ctrl+R"}},
                     {{"查看", "放大字体"}, {"Ctrl++", "Ctrl+="}},
                     {{"查看", "缩小字体"}, {"Ctrl+-"}},
                     {{"查看", "正常大小"}, {"Ctrl+0"}},
                     {{"收藏", "收藏本条"}, {"Ctrl+D"}},
                     {{"打印", "打印输出"}, {"Ctrl+P"}},
                     {{"帮助", "Soravel帮助"}, {"F1"}}};
    return form;
}

}  // namespace soravel
