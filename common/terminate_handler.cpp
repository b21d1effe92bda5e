// The C++ runtime's default terminate handler names the uncaught exception's type, and
// to do that it links in a whole symbol demangler (about 45 KB per binary). The suite
// throws nothing on purpose, so a plain abort serves; the linker then takes this one.
#include <cstdlib>

namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
