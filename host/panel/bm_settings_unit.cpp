// The parts of CBmSettings (bm_settings*.cpp) compiled as one unit, as when they were one
// file: the compiler then keeps one copy of the string and vector code they all use
// instead of one per part, which cost Belmor.exe 1 KB, more than the size guard of
// tools/package.sh leaves. A name local to one part must therefore not name another
// thing in another.
#include "bm_settings.cpp"
#include "bm_settings_fields.cpp"
#include "bm_settings_menu.cpp"
#include "bm_settings_players.cpp"
#include "bm_settings_save.cpp"
