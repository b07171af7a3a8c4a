/*
 * Keeps the one MainState as a function-local static, built on first call.
 */
#include "data/main_state.h"

namespace soravel {

MainState& mainState() {
    static MainState state;
    return state;
}

}  // namespace soravel
