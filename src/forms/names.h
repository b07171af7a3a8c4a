// The names of the windows and of the controls the code works with, by what
// they are. The forms give the controls these object names; code and tests
// outside the forms use the constants.
#pragma once

#include <array>
#include <cstddef>

namespace soravel::ui {

using Name = const char*;

// --- windows ----------------------------------------------------------------

inline constexpr Name kMainWindow = "main";
inline constexpr Name kIncompatibilityWindow = "incompat";
inline constexpr Name kInformationWindow = "info";
inline constexpr Name kPrintWindow = "print";
inline constexpr Name kAboutWindow = "about";
inline constexpr Name kTermsWindow = "terms";
inline constexpr Name kFindWindow = "find";
inline constexpr Name kHelpWindow = "help";
inline constexpr Name kFavouritesWindow = "favourites";
inline constexpr Name kChartWindow = "chart";
inline constexpr Name kRankingWindow = "ranking";
inline constexpr Name kCompareWindow = "compare";

// --- the main window ----------------------------------------------------------

inline constexpr Name kMainToolbar = "工具条1";
inline constexpr Name kEditToolbar = "工具条2";
inline constexpr Name kToolbarRule = "外形框1";

inline constexpr Name kSearchBar = "分组框1";
inline constexpr Name kSearchedBookLabel = "标签3";
inline constexpr Name kSearchedBook = "编辑框13";  // "您查询的数据库是"
inline constexpr Name kQueryLabel = "标签4";
inline constexpr Name kQueryBox = "查询名称";
inline constexpr Name kSearchButton = "按钮1";

inline constexpr Name kSidebar = "画板1";
inline constexpr Name kCategoryTree = "树型框1";
inline constexpr Name kGeneralBookButton = "图形按钮1";
inline constexpr Name kFoodBookButton = "图形按钮2";
inline constexpr Name kDishBookButton = "图形按钮3";
inline constexpr Name kPersonalBookButton = "图形按钮4";

inline constexpr Name kStepBox = "分组框4";
inline constexpr Name kPreviousEntryButton = "按钮6";
inline constexpr Name kNextEntryButton = "按钮7";

inline constexpr Name kFoodSaveButton = "按钮2";
inline constexpr Name kFoodCancelButton = "按钮3";
inline constexpr Name kTherapySaveButton = "按钮4";
inline constexpr Name kTherapyCancelButton = "按钮5";

inline constexpr Name kMailLink = "超级链接框1";
inline constexpr Name kWebLink = "超级链接框2";

// The entry panels, their boxes and the boxes' labels.
inline constexpr Name kTherapyGroup = "分组框3";
inline constexpr Name kTherapyCategory = "编辑框8";
inline constexpr Name kTherapyName = "编辑框7";
inline constexpr Name kIngredients = "编辑框9";
inline constexpr Name kPreparation = "编辑框10";
inline constexpr Name kUsage = "编辑框11";
inline constexpr Name kEfficacy = "编辑框12";
inline constexpr Name kTherapyNameLabel = "标签9";
inline constexpr Name kTherapyCategoryLabel = "标签10";
inline constexpr Name kIngredientsLabel = "标签11";
inline constexpr Name kPreparationLabel = "标签12";
inline constexpr Name kUsageLabel = "标签13";
inline constexpr Name kEfficacyLabel = "标签14";
inline constexpr Name kFoodGroup = "分组框2";
inline constexpr Name kFoodCategory = "编辑框2";
inline constexpr Name kFoodName = "编辑框1";
inline constexpr Name kNutrients = "编辑框3";
inline constexpr Name kAnalysis = "编辑框4";
inline constexpr Name kFoodNotes = "编辑框5";
inline constexpr Name kFoodRecipes = "编辑框6";
inline constexpr Name kFoodNameLabel = "标签1";
inline constexpr Name kFoodCategoryLabel = "标签2";
inline constexpr Name kNutrientsLabel = "标签5";
inline constexpr Name kAnalysisLabel = "标签6";
inline constexpr Name kFoodNotesLabel = "标签7";
inline constexpr Name kFoodRecipesLabel = "标签8";

// An entry panel: its group box, its boxes in field order (category, name,
// then the four long texts), the fields' names as a printed entry gives them,
// and the boxes' labels.
struct Panel {
    Name group;
    std::array<Name, 6> boxes;
    std::array<Name, 6> printLabels;
    std::array<Name, 6> labels;

    Name box(int field) const { return boxes[static_cast<std::size_t>(field - 1)]; }
    Name printLabel(int field) const { return printLabels[static_cast<std::size_t>(field - 1)]; }
};

inline constexpr Panel kTherapyPanel{
    kTherapyGroup,
    {kTherapyCategory, kTherapyName, kIngredients, kPreparation, kUsage, kEfficacy},
    {"食疗分类", "食疗名称", "原料", "制作", "服法", "功效"},
    {kTherapyCategoryLabel, kTherapyNameLabel, kIngredientsLabel, kPreparationLabel, kUsageLabel, kEfficacyLabel}};
inline constexpr Panel kFoodPanel{
    kFoodGroup,
    {kFoodCategory, kFoodName, kNutrients, kAnalysis, kFoodNotes, kFoodRecipes},
    {"食品分类", "食品名称", "营养成分", "营养分析", "食疗须知", "食疗小方"},
    {kFoodCategoryLabel, kFoodNameLabel, kNutrientsLabel, kAnalysisLabel, kFoodNotesLabel, kFoodRecipesLabel}};

// The reading page, shown in place of the entry panel; the notebook's status
// line under the panel, and the button that brings back the edit toolbar
// its 查询 hid.
inline constexpr Name kReadingPage = "阅读页";
inline constexpr Name kEditStatus = "编辑状态";
inline constexpr Name kShowEditToolbarButton = "显示编辑工具条";

// The menus and their items, by their captions. Undo and redo keep these
// names while their captions change.
inline constexpr Name kFileMenu = "文件";
inline constexpr Name kRefreshItem = "刷新";
inline constexpr Name kInformationItem = "系统信息";
inline constexpr Name kBackupItem = "数据备份";
inline constexpr Name kRestoreItem = "数据恢复";
inline constexpr Name kRestoreAutoBackupItem = "从自动备份恢复…";
inline constexpr Name kExportNotebookItem = "导出我的家庭食疗…";
inline constexpr Name kImportNotebookItem = "导入到我的家庭食疗…";
inline constexpr Name kClearItem = "数据清空";
inline constexpr Name kExitItem = "退出";

inline constexpr Name kEditMenu = "编辑";
inline constexpr Name kUndoItem = "撤销";
inline constexpr Name kRedoItem = "重做";
inline constexpr Name kCopyToNotebookItem = "复制到我的家庭食疗";

inline constexpr Name kViewMenu = "查看";
inline constexpr Name kZoomInItem = "放大字体";
inline constexpr Name kZoomOutItem = "缩小字体";
inline constexpr Name kNormalSizeItem = "正常大小";
inline constexpr Name kReadingLayoutItem = "阅读版式";

inline constexpr Name kFavouritesMenu = "收藏";
inline constexpr Name kFavouriteItem = "收藏本条";
inline constexpr Name kMyFavouritesItem = "我的收藏";

inline constexpr Name kConsultMenu = "在线咨询";
inline constexpr Name kIllnessConsultItem = "疑难疾病咨询";
inline constexpr Name kRecipeConsultItem = "食疗小方疑问咨询";

inline constexpr Name kUpgradeMenu = "升级";
inline constexpr Name kUpgradeItem = "软件在线升级";

inline constexpr Name kClashMenu = "食物相克";
inline constexpr Name kClashItem = "食物相克查询";

inline constexpr Name kFindMenu = "查找";
inline constexpr Name kFindEverythingItem = "全文检索";
inline constexpr Name kFindRelatedItem = "查找相关内容";

inline constexpr Name kPrintMenu = "打印";
inline constexpr Name kPrintTextItem = "打印成文本";
inline constexpr Name kPrintOutputItem = "打印输出";
inline constexpr Name kExportPdfItem = "导出 PDF…";

inline constexpr Name kHelpMenu = "帮助";
inline constexpr Name kHelpItem = "Soravel帮助";
inline constexpr Name kTermsItem = "许可协议";
inline constexpr Name kWriteToAuthorItem = "给我来信";
inline constexpr Name kAuthorPageItem = "访问作者主页";
inline constexpr Name kAboutItem = "关于";

// The sidebar's splitter and the history in the view menu.
inline constexpr Name kSidebarSplitter = "分隔条1";
inline constexpr Name kBackItem = "后退";
inline constexpr Name kForwardItem = "前进";

// --- the incompatibility window ---------------------------------------------

inline constexpr Name kFoodQueryGroup = "分组框1";
inline constexpr Name kFoodQueryLabel = "标签1";
inline constexpr Name kFoodQueryBox = "编辑框1";
inline constexpr Name kClashGroup = "分组框2";
inline constexpr Name kFirstFoodLabel = "标签2";
inline constexpr Name kFirstFoodBox = "编辑框2";
inline constexpr Name kFoodJoinLabel = "标签3";  // "与"
inline constexpr Name kSecondFoodBox = "编辑框3";
inline constexpr Name kClashLabel = "标签4";
inline constexpr Name kClashBox = "编辑框4";
inline constexpr Name kClashSearchButton = "按钮1";
inline constexpr Name kClashFirstButton = "按钮2";
inline constexpr Name kClashCloseButton = "按钮3";
inline constexpr Name kClashContinueButton = "按钮4";
inline constexpr Name kClashPreviousButton = "按钮5";
inline constexpr Name kClashNextButton = "按钮6";
inline constexpr Name kClashStatusBar = "状态条1";
inline constexpr int kClashRecordPart = 1;
inline constexpr int kClashCountPart = 5;
// Every pair naming the food searched for, whichever food of the pair it is.
inline constexpr Name kClashListLabel = "相克列表说明";
inline constexpr Name kClashList = "相克列表";
inline constexpr Name kClashPairCount = "相克对数";  // "共 N 对"

// --- the information, print preview, about and terms windows -------------------

// The information window's captions and, beside each, the value it names.
inline constexpr Name kInformationCloseButton = "按钮1";
inline constexpr Name kVersionCaption = "标签1";
inline constexpr Name kGeneralDateCaption = "标签2";
inline constexpr Name kDatabaseSizeCaption = "标签3";
inline constexpr Name kGeneralCountCaption = "标签4";
inline constexpr Name kFoodCountCaption = "标签5";
inline constexpr Name kDishCountCaption = "标签6";
inline constexpr Name kFoodDateCaption = "标签13";
inline constexpr Name kDishDateCaption = "标签15";
inline constexpr Name kClashDateCaption = "标签17";
inline constexpr Name kVersionValue = "标签7";
inline constexpr Name kGeneralDateValue = "标签8";
inline constexpr Name kDatabaseSizeValue = "标签9";
inline constexpr Name kGeneralCountValue = "标签10";
inline constexpr Name kFoodCountValue = "标签11";
inline constexpr Name kDishCountValue = "标签12";
inline constexpr Name kFoodDateValue = "标签14";
inline constexpr Name kDishDateValue = "标签16";
inline constexpr Name kClashDateValue = "标签18";

inline constexpr Name kPrintGroup = "分组框1";
inline constexpr Name kPrintTextBox = "编辑框1";
inline constexpr Name kSaveTextButton = "按钮1";
inline constexpr Name kPrintButton = "按钮2";
inline constexpr Name kPrintBlankButton = "按钮3";  // has no caption and does nothing

inline constexpr Name kAboutTitle = "标签1";
inline constexpr Name kAboutVersion = "标签2";
inline constexpr Name kAboutAuthor = "标签3";
inline constexpr Name kAboutMail = "标签4";
inline constexpr Name kAboutMaker = "标签5";
inline constexpr Name kAboutSpaceAbove = "标签6";  // empty labels that space the texts
inline constexpr Name kAboutSpaceBelow = "标签7";

inline constexpr Name kTermsText = "编辑框1";
inline constexpr Name kTermsCloseButton = "按钮1";

// --- the 全文检索 window ----------------------------------------------------------

inline constexpr Name kFindQueryLabel = "标签1";
inline constexpr Name kFindQueryBox = "检索词";
inline constexpr Name kFindResultList = "检索结果";
inline constexpr Name kFindCount = "条数";           // "共 N 条"
inline constexpr Name kFindIndexState = "索引状态";  // says when the index is being built
// One check box per book, in the order of the books (general, foods, dishes,
// personal, clashes).
inline constexpr std::array<Name, 5> kFindBookBoxes = {"家庭食疗数据库", "家庭食疗食物", "家庭食疗药膳", "我的家庭食疗",
                                                       "食物相克"};
// --- the help and favourites windows -------------------------------------------

inline constexpr Name kHelpPage = "帮助页";

inline constexpr Name kFavouritesLabel = "收藏说明";
inline constexpr Name kFavouriteList = "收藏列表";
inline constexpr Name kOpenFavouriteButton = "打开按钮";
inline constexpr Name kRemoveFavouriteButton = "删除按钮";
inline constexpr Name kFavouritesCloseButton = "关闭按钮";

// --- the 营养图 window, and its button beside 营养成分 ----------------------------

inline constexpr Name kChartButton = "营养图按钮";
inline constexpr Name kChartTitle = "营养图说明";  // the food, and what the figures mean
inline constexpr Name kPortionLabel = "份量说明";
inline constexpr Name kPortionList = "份量";
inline constexpr Name kNutrientChart = "营养图";
inline constexpr Name kChartCloseButton = "关闭按钮";

// --- the 营养排行 window ------------------------------------------------------------

inline constexpr Name kRankingItem = "营养排行";  // in 查找
inline constexpr Name kRankNutrientLabel = "营养素说明";
inline constexpr Name kRankNutrientList = "营养素";
inline constexpr Name kRankCategoryLabel = "分类说明";
inline constexpr Name kRankCategoryList = "食品分类";
inline constexpr Name kRankPortionLabel = "份量说明";
inline constexpr Name kRankPortionList = "份量";
inline constexpr Name kRankingLabel = "排行说明";
inline constexpr Name kRankingTable = "排行结果";
inline constexpr Name kRankCount = "种数";

// --- the 营养比较 window ------------------------------------------------------------

inline constexpr Name kCompareItem = "营养比较";  // in 查找
inline constexpr Name kCompareLabel = "食物说明";
inline constexpr std::array<Name, 4> kCompareFoodBoxes = {"食物一", "食物二", "食物三", "食物四"};
inline constexpr Name kCompareState = "比较说明";
inline constexpr Name kCompareTable = "比较结果";
inline constexpr Name kCompareChart = "比较图";

// --- toolbar buttons, by their number on the toolbar ----------------------------

enum class MainTool {
    Information = 1,
    Refresh = 2,
    Backup = 4,
    Restore = 5,
    Clear = 6,
    Consult = 8,
    Upgrade = 9,
    Help = 10
};

// The edit toolbar's buttons; the one pressed last is the edit action.
enum class EditAction {
    Add = 0,
    Edit,
    InsertBefore,
    InsertAfter,
    MoveUp,
    MoveDown,
    LevelUp,
    LevelDown,
    Delete,
    Search,
};
inline constexpr int kEditActionCount = 10;

}  // namespace soravel::ui
