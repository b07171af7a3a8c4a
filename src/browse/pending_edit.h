// An edit begun by 添加, 编辑, 前插 or 后插 and not yet saved, cancelled or
// left by another tree selection. It is pending while a box of the entry
// panel holds other text than when the edit began.
#pragma once

#include <string>

namespace soravel {

// The status line says what the edit is doing until it ends.
void beginPendingEdit(const std::string& status);
void endPendingEdit();
bool isEditPending();
// Whether an edit has begun and not ended, changed or not.
bool isEditBegun();
// Asks before an action that would drop a pending edit: true when none is
// pending or the reader lets it go, which ends it.
bool mayDropPendingEdit();

}  // namespace soravel
