#pragma once
// What the keys of slots 0 to 14 and 23 to 27 do, by their active function.
#include <windows.h>

#include <string>

namespace engine {

// Carries out the key's active function; target is the foreground window taken when the
// key arrived.
void CarryOutKey(unsigned slot, HWND target);
// 0x60000 for a Mozilla window, 0x40007 for Netscape 4, else 0.
unsigned BrowserFamily(HWND window);
// Sends the browser key of a slot (0, 9 to 13) to the window; 1 when handled.
int BrowserCommand(HWND window, unsigned slot);
// How an address is opened: Web by the registered browser (the system's handler when
// none is recognised), Shell always by the system's handler (key menu items), Mail as
// Web but taking a mailto: address too, which goes to the system's handler. Anything
// but a web address (or mailto: on the mail route) is refused with a message.
enum class AddressRoute { Web, Shell, Mail };
void OpenWebAddress(const std::string& address, AddressRoute route = AddressRoute::Web);
// Tells the user that the address is not a web address and was not opened.
void RefuseAddress(const std::string& address);
void OpenMyComputer();
void ShowKeyMenu(unsigned slot);
UINT TrackKeyMenu(HMENU menu);

}  // namespace engine
