#include "app/Shell.h"
#include "screens/Scenes.h"
#include "core/AppContext.h"
