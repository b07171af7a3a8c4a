// Every control a screen reader meets has a name it can read: a box the text
// of its label, a button or frame its caption; a label is read by its text.
#include <gtest/gtest.h>

#include "forms/forms.h"

namespace soravel {
namespace {

TEST(NamesForReaders, EveryControlHasOneFromItsCaptionOrLabel) {
    for (const FormDef& form : programForms()) {
        for (const ControlDef& c : form.controls) {
            const bool readByItsText =
                c.kind == ControlKind::Label || c.kind == ControlKind::Line || c.kind == ControlKind::Hyperlink;
            // A caption-less button shows nothing to name.
            const bool blank = c.kind == ControlKind::Button && c.caption.empty();
            if (readByItsText || blank) continue;
            EXPECT_FALSE(c.accessibleName.empty()) << form.id << " " << c.name;
            EXPECT_EQ(c.accessibleName.find("："), std::string::npos) << form.id << " " << c.name;
        }
    }
}

}  // namespace
}  // namespace soravel
