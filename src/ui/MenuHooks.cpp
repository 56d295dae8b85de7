// The hook interfaces are header-only; this unit keeps their vtables in one place.
#include "src/ui/MenuHooks.h"
