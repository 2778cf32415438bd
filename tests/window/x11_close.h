#pragma once
// Asks a window to close the way a window manager's close button does (WM_DELETE_WINDOW), kept
// apart because Xlib's macros clash with the game's names.
namespace gridlot::testing_window {

// False when there is no display to talk to.
bool RequestWindowClose(unsigned long window);

}  // namespace gridlot::testing_window
