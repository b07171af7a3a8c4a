#include "app/app_state.h"
#include "app/program.h"
#include "browse/browse.h"
#include "data/database_switch.h"
#include "data/layouts.h"
#include "forms/forms.h"
#include "maintenance/maintenance.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "version.h"

namespace soravel {

AppState app;

void startProgram() {
    app = AppState{};
    recoverInterruptedRestore();
    registerForms();
    bindMainWindow();
    loadWindow("main", "");
}

void mainWindowCreated() {
    const auto personalFields = layoutFields(Layout::Therapy);
    setVisible("main", "", true);
    setVisible("main", "分组框1", true);
    setVisible("main", "分组框3", true);
    setVisible("main", "工具条2", true);
    // Only a missing personal database is created; one that exists is the
    // user's, readable or not, and is never replaced.
    if (!fileExists("wdsj.edb")) createDatabase("wdsj", personalFields);
    setText("main", "", std::string("Soravel V") + kProgramVersion);
    switchToGeneralDatabase();
    buildCategoryTree();
}

}  // namespace soravel
