/*
 * Builds the main window: a toolbar, a search bar, a sidebar with book buttons and a category
 * tree, a splitter, and a food panel with a therapy panel of the same size over it. A hidden
 * reading page lies over both panels. Once the controls are set, the memo columns share extra
 * height, and then come the tab order, the menus and their shortcuts. The later helpers add to
 * controls, menus and menuKeys, so they must run after those are assigned.
 */
#include <map>

#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

namespace {

constexpr Rgb kBlue{0, 0, 255};

// A tool button with empty texts and its flag set.
ToolButton separator() {
    return {"", "", true};
}

// The entry boxes hold what the reader reads; their letters are a size larger
// than the captions' and follow the zoom. They grow in width with the panel.
ControlDef entryBox(std::string name, ControlKind kind, std::string parent, int left, int top, int width, int height,
                    Stretch stretch = {0, 0, 1, 0}) {
    // By default the box widens with its panel; the two halves of a two-box row pass their own
    // shares.
    ControlDef box = control(std::move(name), kind, std::move(parent), left, top, width, height);
    box.fontPixels = 14;
    box.zooms = true;
    box.stretch = stretch;
    return box;
}

// In a row of two one-line boxes each takes half the extra width.
constexpr Stretch kFirstHalf{0, 0, 0.5, 0}, kSecondHalf{0.5, 0, 0.5, 0}, kMidway{0.5, 0, 0, 0};
// kWide widens with the window, kRightEdge moves with the right edge and kAll grows both ways.
constexpr Stretch kWide{0, 0, 1, 0}, kRightEdge{1, 0, 0, 0}, kAll{0, 0, 1, 1};

// The reading page lies over the panel, as large; the notebook's status line
// and the button bringing back its toolbar lie under it.
void addReadingPage(FormDef& form) {
    // Hidden at first, and placed exactly where the food panel lies (200, 96, 576 by 416).
    ControlDef page = control(ui::kReadingPage, ControlKind::Browser, "", 200, 96, 576, 416, "", false);
    page.zooms = true;
    page.stretch = kAll;
    // Set here so nameForReaders keeps it instead of falling back to the window's empty caption.
    page.accessibleName = "阅读版式";
    // Starts at 516, just under the page's bottom edge at 512, and follows the bottom edge.
    ControlDef status = control(ui::kEditStatus, ControlKind::Label, "", 200, 516, 432, 20);
    status.zooms = true;
    status.stretch = {0, 1, 1, 0};
    ControlDef showToolbar =
        control(ui::kShowEditToolbarButton, ControlKind::Button, "", 640, 514, 136, 24, "显示编辑工具条", false);
    showToolbar.stretch = {1, 1, 0, 0};
    // Appended, so this must run after form.controls is assigned; a later assignment would drop
    // these three controls.
    form.controls.insert(form.controls.end(), {page, status, showToolbar});
}

// Appends to every menu with that title; with no such menu nothing changes. It must run after
// form.menus is set.
void addMenuItem(FormDef& form, const char* menu, const char* item) {
    for (MenuDef& def : form.menus) {
        if (def.title == menu) def.items.push_back(item);
    }
}

void addReadingMenus(FormDef& form) {
    addMenuItem(form, ui::kViewMenu, ui::kReadingLayoutItem);
    addMenuItem(form, ui::kPrintMenu, ui::kExportPdfItem);
    // menuKeys is assigned as a whole in mainForm, so this must come after that assignment or the
    // key is lost.
    form.menuKeys[{ui::kViewMenu, ui::kReadingLayoutItem}] = {"Ctrl+T"};
}

// The reader drags the gap right of the sidebar to widen it, by up to 432
// pixels at 100 %: what lies right of it moves over and the window widens.
ControlDef sidebarSplitter() {
    // It fills the gap between the sidebar's right edge (15 + 168 = 183) and the panels at 200,
    // and grows only in height.
    ControlDef splitter = stretched(
        control(ui::kSidebarSplitter, ControlKind::Splitter, "", 183, 48, 17, 464, "侧边栏宽度"), {0, 0, 0, 1});
    splitter.reach = 432;
    return splitter;
}

// Alt with a menu's letter opens it; 后退 and 前进 go through the history.
void addHistoryAndAccessKeys(FormDef& form) {
    const std::map<std::string, char> keys = {
        {ui::kFileMenu, 'F'},    {ui::kEditMenu, 'E'},    {ui::kViewMenu, 'V'},  {ui::kFavouritesMenu, 'A'},
        {ui::kConsultMenu, 'C'}, {ui::kUpgradeMenu, 'U'}, {ui::kClashMenu, 'X'}, {ui::kFindMenu, 'S'},
        {ui::kPrintMenu, 'P'},   {ui::kHelpMenu, 'H'}};
    // map::at throws std::out_of_range for a title the map lacks, so every menu in form.menus
    // needs an entry here.
    for (MenuDef& menu : form.menus) menu.accessKey = keys.at(menu.title);
    addMenuItem(form, ui::kViewMenu, ui::kBackItem);
    addMenuItem(form, ui::kViewMenu, ui::kForwardItem);
    form.menuKeys[{ui::kViewMenu, ui::kBackItem}] = {"Alt+Left"};
    form.menuKeys[{ui::kViewMenu, ui::kForwardItem}] = {"Alt+Right"};
}

}  // namespace

FormDef mainForm() {
    using enum ControlKind;
    // Empty caption, 800 by 572 at the screen's corner.
    FormDef form = window(ui::kMainWindow, "", 0, 0, 800, 572);
    form.background = Rgb{255, 205, 181};

    // Starts at -4 and widens with the window.
    ControlDef mainToolbar = control(ui::kMainToolbar, Toolbar, "", 0, -4, 751, 28, "工具栏");
    mainToolbar.stretch = kWide;
    mainToolbar.buttons = {separator(),          {"信息", "系统信息"}, {"刷新", "目录刷新"},       separator(),
                           {"备份", "数据备份"}, {"恢复", "数据恢复"}, {"清空", "我的数据库清空"}, separator(),
                           {"咨询", ""},         {"升级", "在线升级"}, {"帮助", "问题帮助"},       {"", ""}};
    ControlDef editToolbar = control(ui::kEditToolbar, Toolbar, "", 200, 41, 794, 47, "编辑工具栏");
    editToolbar.stretch = kWide;
    editToolbar.buttons = {{"添加", "尾部添加"},     {"编辑", "数据编辑"}, {"前插", "前面数据输入"},
                           {"后插", "尾部数据输入"}, {"上移", "数据上移"}, {"下移", "数据下移"},
                           {"上调", "数据上调"},     {"下调", "数据下调"}, {"删除", "数据删除"},
                           {"查询", "食疗查询"}};
    // Blue text, taking the first half of the search bar's extra width.
    ControlDef searchedName = control(ui::kSearchedBook, EditBox, ui::kSearchBar, 128, 14, 128, 20);
    searchedName.textColor = kBlue;
    searchedName.stretch = kFirstHalf;
    ControlDef searchButton = control(ui::kSearchButton, Button, ui::kSearchBar, 496, 14, 50, 20, "查询");
    searchButton.picture = "search";
    searchButton.stretch = kRightEdge;
    // Both links are hidden, in the therapy panel, with only their addresses set.
    ControlDef mailLink = control(ui::kMailLink, Hyperlink, ui::kTherapyGroup, 16, 160, 24, 16, "", false);
    mailLink.address = "mailto:soravel@example.com";
    ControlDef webLink = control(ui::kWebLink, Hyperlink, ui::kTherapyGroup, 16, 192, 24, 16, "", false);
    webLink.address = "https://soravel.example.com/";
    // Fills the sidebar between the top book button (0 to 15) and the next button at 404 + 15 =
    // 419; the three lower buttons of 15 pixels each end at 464, the sidebar's height.
    ControlDef tree = control(ui::kCategoryTree, Tree, ui::kSidebar, 0, 15, 168, 404, "目录");
    tree.zooms = true;

    form.controls = {
        mainToolbar,
        stretched(control(ui::kToolbarRule, Line, "", 0, 41, 1600, 2), kWide),
        // The search bar lies under the edit toolbar.
        stretched(control(ui::kSearchBar, GroupBox, "", 200, 48, 576, 40, "食疗查询："), kWide),
        control(ui::kSearchedBookLabel, Label, ui::kSearchBar, 16, 16, 112, 16, "您查询的数据库是："),
        searchedName,
        stretched(control(ui::kQueryLabel, Label, ui::kSearchBar, 264, 16, 96, 16, "请输入查询名称："), kMidway),
        stretched(control(ui::kQueryBox, EditBox, ui::kSearchBar, 368, 14, 104, 20), kSecondHalf),
        searchButton,
        editToolbar,
        // The sidebar; the program places what is in it.
        stretched(control(ui::kSidebar, Panel, "", 15, 48, 168, 464, "侧边栏"), {0, 0, 0, 1}),
        control(ui::kGeneralBookButton, PictureButton, ui::kSidebar, 0, 0, 168, 15, "家庭食疗数据库"),
        tree,
        control(ui::kFoodBookButton, PictureButton, ui::kSidebar, 0, 419, 168, 15, "家庭食疗食物"),
        control(ui::kDishBookButton, PictureButton, ui::kSidebar, 0, 434, 168, 15, "家庭食疗药膳"),
        control(ui::kPersonalBookButton, PictureButton, ui::kSidebar, 0, 449, 168, 15, "我的家庭食疗"),
        sidebarSplitter(),
        // The food panel, with the therapy panel over it.
        stretched(control(ui::kFoodGroup, GroupBox, "", 200, 96, 576, 416, "家庭食品食疗："), kAll),
        control(ui::kFoodNameLabel, Label, ui::kFoodGroup, 16, 24, 64, 16, "食品名称："),
        entryBox(ui::kFoodName, EditBox, ui::kFoodGroup, 88, 24, 128, 25, kFirstHalf),
        stretched(control(ui::kFoodCategoryLabel, Label, ui::kFoodGroup, 232, 24, 64, 16, "食品分类："), kMidway),
        entryBox(ui::kFoodCategory, EditBox, ui::kFoodGroup, 304, 24, 128, 25, kSecondHalf),
        control(ui::kNutrientsLabel, Label, ui::kFoodGroup, 16, 56, 64, 16, "营养成分："),
        entryBox(ui::kNutrients, MemoBox, ui::kFoodGroup, 88, 56, 472, 56),
        // Under 营养成分, its figures as bars in a window of their own.
        control(ui::kChartButton, Button, ui::kFoodGroup, 16, 80, 64, 24, "营养图"),
        control(ui::kAnalysisLabel, Label, ui::kFoodGroup, 16, 120, 64, 16, "营养分析："),
        entryBox(ui::kAnalysis, MemoBox, ui::kFoodGroup, 88, 120, 472, 56),
        control(ui::kFoodNotesLabel, Label, ui::kFoodGroup, 16, 184, 64, 16, "食疗须知："),
        entryBox(ui::kFoodNotes, MemoBox, ui::kFoodGroup, 88, 184, 472, 80),
        control(ui::kFoodRecipesLabel, Label, ui::kFoodGroup, 16, 272, 64, 16, "食疗小方："),
        entryBox(ui::kFoodRecipes, MemoBox, ui::kFoodGroup, 88, 272, 472, 128),
        stretched(control(ui::kFoodSaveButton, Button, ui::kFoodGroup, 440, 24, 56, 24, "保存"), kRightEdge),
        stretched(control(ui::kFoodCancelButton, Button, ui::kFoodGroup, 504, 24, 56, 24, "取消"), kRightEdge),
        stretched(control(ui::kTherapyGroup, GroupBox, ui::kFoodGroup, 0, 0, 576, 416, "家庭食疗数据库："), kAll),
        control(ui::kTherapyNameLabel, Label, ui::kTherapyGroup, 16, 24, 40, 16, "名称："),
        entryBox(ui::kTherapyName, EditBox, ui::kTherapyGroup, 56, 24, 128, 24, kFirstHalf),
        stretched(control(ui::kTherapyCategoryLabel, Label, ui::kTherapyGroup, 200, 24, 40, 16, "分类："), kMidway),
        entryBox(ui::kTherapyCategory, EditBox, ui::kTherapyGroup, 256, 24, 160, 24, kSecondHalf),
        control(ui::kIngredientsLabel, Label, ui::kTherapyGroup, 16, 56, 40, 16, "原料："),
        entryBox(ui::kIngredients, MemoBox, ui::kTherapyGroup, 56, 56, 504, 64),
        control(ui::kPreparationLabel, Label, ui::kTherapyGroup, 16, 128, 40, 16, "制作："),
        entryBox(ui::kPreparation, MemoBox, ui::kTherapyGroup, 56, 128, 504, 104),
        control(ui::kUsageLabel, Label, ui::kTherapyGroup, 16, 240, 48, 16, "服法："),
        entryBox(ui::kUsage, MemoBox, ui::kTherapyGroup, 56, 240, 504, 80),
        control(ui::kEfficacyLabel, Label, ui::kTherapyGroup, 16, 328, 48, 16, "功效："),
        entryBox(ui::kEfficacy, MemoBox, ui::kTherapyGroup, 56, 328, 504, 72),
        stretched(control(ui::kTherapySaveButton, Button, ui::kTherapyGroup, 424, 24, 56, 24, "保存", false),
                  kRightEdge),
        stretched(control(ui::kTherapyCancelButton, Button, ui::kTherapyGroup, 504, 24, 56, 24, "取消", false),
                  kRightEdge),
        stretched(control(ui::kStepBox, GroupBox, ui::kTherapyGroup, 424, 16, 136, 35, "查询"), kRightEdge),
        control(ui::kPreviousEntryButton, Button, ui::kStepBox, 9, 13, 56, 20, "上一条"),
        control(ui::kNextEntryButton, Button, ui::kStepBox, 72, 13, 56, 20, "下一条"),
        mailLink,
        webLink,
    };
    // Must follow the controls assignment above, since it appends to it.
    addReadingPage(form);
    // Heights 56, 56, 80 and 128 share the food panel's extra height as 0.175, 0.175, 0.25 and
    // 0.4.
    shareHeight(form, {ui::kNutrients, ui::kAnalysis, ui::kFoodNotes, ui::kFoodRecipes});
    // Heights 64, 104, 80 and 72 (320 in all) give shares of 0.2, 0.325, 0.25 and 0.225.
    shareHeight(form, {ui::kIngredients, ui::kPreparation, ui::kUsage, ui::kEfficacy});
    form.resizable = true;
    // Within each panel, focus takes the top row (name, category and its buttons) before the memo
    // boxes.
    form.tabOrder = {ui::kQueryBox,        ui::kSearchButton,       ui::kGeneralBookButton,   ui::kFoodBookButton,
                     ui::kDishBookButton,  ui::kPersonalBookButton, ui::kCategoryTree,        ui::kFoodName,
                     ui::kFoodCategory,    ui::kFoodSaveButton,     ui::kFoodCancelButton,    ui::kNutrients,
                     ui::kAnalysis,        ui::kFoodNotes,          ui::kFoodRecipes,         ui::kTherapyName,
                     ui::kTherapyCategory, ui::kTherapySaveButton,  ui::kTherapyCancelButton, ui::kPreviousEntryButton,
                     ui::kNextEntryButton, ui::kIngredients,        ui::kPreparation,         ui::kUsage,
                     ui::kEfficacy};
    // Ten menus, each of whose titles has an access key in addHistoryAndAccessKeys.
    form.menus = {
        {ui::kFileMenu,
         {ui::kRefreshItem, ui::kInformationItem, ui::kBackupItem, ui::kRestoreItem, ui::kRestoreAutoBackupItem,
          ui::kExportNotebookItem, ui::kImportNotebookItem, ui::kClearItem, ui::kExitItem}},
        {ui::kEditMenu, {ui::kUndoItem, ui::kRedoItem, ui::kCopyToNotebookItem}},
        {ui::kViewMenu, {ui::kZoomInItem, ui::kZoomOutItem, ui::kNormalSizeItem}},
        {ui::kFavouritesMenu, {ui::kFavouriteItem, ui::kMyFavouritesItem}},
        {ui::kConsultMenu, {ui::kIllnessConsultItem, ui::kRecipeConsultItem}},
        {ui::kUpgradeMenu, {ui::kUpgradeItem}},
        {ui::kClashMenu, {ui::kClashItem}},
        {ui::kFindMenu, {ui::kFindEverythingItem, ui::kFindRelatedItem, ui::kRankingItem, ui::kCompareItem}},
        {ui::kPrintMenu, {ui::kPrintTextItem, ui::kPrintOutputItem}},
        {ui::kHelpMenu, {ui::kHelpItem, ui::kTermsItem, ui::kWriteToAuthorItem, ui::kAuthorPageItem, ui::kAboutItem}},
    };
    // An item may have more than one key, as redo and zoom-in do.
    form.menuKeys = {{{ui::kEditMenu, ui::kUndoItem}, {"Ctrl+Z"}},
                     {{ui::kEditMenu, ui::kRedoItem}, {"Ctrl+Y", "Ctrl+Shift+Z"}},
                     {{ui::kFindMenu, ui::kFindEverythingItem}, {"Ctrl+F"}},
                     {{ui::kFindMenu, ui::kFindRelatedItem}, {"Ctrl+R"}},
                     {{ui::kViewMenu, ui::kZoomInItem}, {"Ctrl++", "Ctrl+="}},
                     {{ui::kViewMenu, ui::kZoomOutItem}, {"Ctrl+-"}},
                     {{ui::kViewMenu, ui::kNormalSizeItem}, {"Ctrl+0"}},
                     {{ui::kFavouritesMenu, ui::kFavouriteItem}, {"Ctrl+D"}},
                     {{ui::kPrintMenu, ui::kPrintOutputItem}, {"Ctrl+P"}},
                     {{ui::kHelpMenu, ui::kHelpItem}, {"F1"}}};
    // Runs after menus and menuKeys are set, since both helpers add to them.
    addReadingMenus(form);
    addHistoryAndAccessKeys(form);
    return form;
}

}  // namespace soravel
