// The program's start and the main window's own events.
#pragma once

namespace soravel {

// Sets the application state, registers the windows and their handlers and
// loads the main window.
void startProgram();
// An open 我的收藏 lists the favourites again, greying those whose entry has gone.
void relistOpenFavourites();
void mainWindowCreated();
void mainToolbarClicked(int button);
// Binds the main window's menu items, toolbars and controls, and the controls
// of the windows it owns, to their handlers.
void bindMainWindow();

}  // namespace soravel
